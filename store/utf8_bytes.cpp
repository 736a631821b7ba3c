// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/utf8_bytes.h"

namespace {
// A byte below 0x80 is a whole UTF-8 character by itself, so only 0x80 to 0xFF are ever added to
// this base.
constexpr char16_t escape_base = 0xDC00;
}  // namespace

int Utf8Sequence(const unsigned char *at, qsizetype left, char32_t &character)
{
    const unsigned char lead = at[0];
    // Stays 0 for a byte that cannot begin a sequence: 0x80 to 0xC1 and 0xF5 to 0xFF. The first
    // byte is read before `left` is looked at, so `left` must be at least 1.
    int length = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        length = 1, character = lead, least = 0;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, character = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, character = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, character = lead & 0x07, least = 0x10000;
    }
    // Checked before the loop, which would otherwise read past the end when a sequence is cut
    // short.
    if (length == 0 || length > left)
        return 0;
    for (int k = 1; k < length; ++k) {
        if ((at[k] & 0xC0) != 0x80)
            return 0;
        // Each following byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29 =
        // U+00E9.
        character = (character << 6) | (at[k] & 0x3F);
    }
    // Overlong forms, surrogates and what lies beyond Unicode are not text.
    if (character < least || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
        return 0;
    return length;
}

QString KeptText(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    QString text;
    text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t character = 0;
        if (const int length = Utf8Sequence(data + i, bytes.size() - i, character)) {
            text += QStringView(QChar::fromUcs4(character));
            i += length;
        } else {
            // Takes a single byte, so that the next one gets its own chance: E2 41 becomes U+DCE2
            // and then "A".
            text += QChar(char16_t(escape_base + data[i++]));
        }
    }
    return text;
}

QByteArray KeptBytes(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Both halves must be encoded together, since neither is a character alone; the extra step
        // below skips the second.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            bytes += QStringView(text).mid(i, 2).toUtf8();
            ++i;
        } else if (c.unicode() >= escape_base + 0x80 && c.unicode() <= escape_base + 0xFF) {
            bytes += char(c.unicode() - escape_base);
        } else {
            bytes += QStringView(&c, 1).toUtf8();
        }
    }
    return bytes;
}
