// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ticker/text_prep.h"

#include "ticker_build_config.h"

// Turns an editor text into the ticker's entries or its single line: trailing line feeds go first,
// then the text is split, then joined with the gap.
QString TrimTrailingNewlines(const QString &text)
{
    qsizetype i = text.size() - 1;
    // Stopping at index 0 keeps a lone line feed, which later splits into two empty entries.
    while (i > 0 && text[i] == u'\n')
        --i;
    return text.left(i + 1);
}

QStringList TickerEntries(const QString &text)
{
    QString lines = TrimTrailingNewlines(text);
    // Dropped only after the trim, so "a\r\n\r\n" still leaves a second, empty entry.
    lines.remove(u'\r');
    // A tab, say from another program's file, has no width on one line.
    lines.replace(u'\t', u' ');
    return lines.split(u'\n');
}

QString EntryGap()
{
    return QStringLiteral("     ");
}

QString StringClean(const QString &text)
{
    return TickerEntries(text).join(EntryGap());
}

QString CreditBanner(const QString &address)
{
    if (address.isEmpty())
        return QStringLiteral(" Vesmar's Karaoke Ticker ");
    return QStringLiteral(" Vesmar's Karaoke Ticker, downloaded from:") + QString(10, u' ') + address + u' ';
}

QString CreditBanner()
{
    return CreditBanner(QStringLiteral(TICKER_CREDIT_URL));
}
