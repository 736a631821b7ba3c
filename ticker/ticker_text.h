// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// A text for the ticker: the entries of the message (its lines) in their
// order, and the one line they make, five blanks apart (what a screen reader
// is told). Both are fixed when it is made, so the one never differs from
// the other.
class TickerText {
public:
    TickerText() = default;
    TickerText(QStringList entries);
    // A text of one entry.
    TickerText(const QString &entry) : TickerText(QStringList{entry}) {}

    const QStringList &Entries() const { return entries; }
    const QString &Line() const { return line; }

    bool operator==(const TickerText &other) const { return entries == other.entries; }

private:
    QStringList entries;
    QString line;
};
