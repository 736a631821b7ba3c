// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Far beyond any desktop, close enough to keep a window findable: the limits
// of every position (either sign) and size that the settings file holds.
inline constexpr int far_off = 100'000;

// How many upcoming singers a karaoke program's rotation shows, at most.
inline constexpr int fewest_singers = 1;
inline constexpr int most_singers = 20;
inline constexpr int default_singers = 3;

// What the windows are built from at start-up.
struct TickerSettings {
    int x = 100;   // configuration window, left edge
    int y = 100;   // configuration window, top edge
    int tx = 10;   // ticker window, left edge
    int ty = 10;   // ticker window, top edge
    int tw = 400;  // ticker width, inside any frame
    int th = 40;   // ticker height, inside any frame
    QString tf = QStringLiteral("ON");  // ticker frame: only "OFF" removes it
    // The followed list's file, absolute or relative to the working folder;
    // empty when none is followed.
    QString list_file;
    // Or, instead, the rotation straight from a karaoke program: OpenKJ's
    // database file, or PiKaraoke's address; with how many upcoming singers
    // the strip shows. One list at a time.
    QString list_openkj;
    QString list_pikaraoke;
    int list_singers = default_singers;

    bool operator==(const TickerSettings &) const = default;
};

// Whether the ticker has its frame with the flag `tf`: only the exact text
// "OFF", letter case included, removes it.
inline bool TickerFramed(const QString &tf)
{
    return tf != QStringLiteral("OFF");
}
