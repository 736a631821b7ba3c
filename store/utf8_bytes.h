// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The length of the valid UTF-8 sequence at `at` (of `left` bytes) and its
// character, or 0 when the bytes there are not UTF-8.
int Utf8Sequence(const unsigned char *at, qsizetype left, char32_t &character);

// Bytes to text and back without losing any byte: valid UTF-8 as its
// characters, every other byte as one of the lone surrogates U+DC80 to U+DCFF,
// which no UTF-8 text can hold. KeptBytes(KeptText(b)) == b for any b.
QString KeptText(const QByteArray &bytes);
QByteArray KeptBytes(const QString &text);
