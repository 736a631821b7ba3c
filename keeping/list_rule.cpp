// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "keeping/list_rule.h"

namespace {

// What the karaoke program ends each name with, its blanks aside.
const QString bullet = QStringLiteral("\u2022");
const QString placeholder = QStringLiteral("No ticker data");

// Trailing line ends and blanks removed.
QString TrimmedEnd(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && (text[end - 1] == u' ' || text[end - 1] == u'\n' || text[end - 1] == u'\r'
                       || text[end - 1] == u'\t'))
        --end;
    return text.left(end);
}

}  // namespace

std::optional<QString> ShownList(const QString &file_text)
{
    QString text = file_text;
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    // Two equal halves, each ending in the separator.
    const qsizetype half = text.size() / 2;
    if (text.size() % 2 == 0 && half > 0 && QStringView(text).left(half) == QStringView(text).mid(half)
        && TrimmedEnd(text.left(half)).endsWith(bullet))
        text.truncate(half);
    text = TrimmedEnd(text);
    if (text.endsWith(bullet))
        text = TrimmedEnd(text.chopped(bullet.size()));
    if (text == placeholder)
        return std::nullopt;
    return text;
}
