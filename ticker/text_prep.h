// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Trailing line feeds removed; the first character always stays, so a text of
// nothing but line feeds comes back as one line feed. Carriage returns stop
// the trimming.
QString TrimTrailingNewlines(const QString &text);

// The entries the ticker shows for an editor text, its lines in order:
// trailing line feeds trimmed, carriage returns dropped, each tab as a blank.
QStringList TickerEntries(const QString &text);

// What a line feed becomes between two entries on the ticker: five blanks.
QString EntryGap();

// The single line the ticker shows for an editor text: its entries, each
// remaining line feed as five blanks.
QString StringClean(const QString &text);

// Shown on the first pass after every start, before the host's message: the
// program's name, and where it is downloaded from when the build gives an
// address (TICKER_CREDIT_URL).
QString CreditBanner();
QString CreditBanner(const QString &address);
