// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

// One program's speed, as CMakeLists.txt sets it: everything that says how
// fast a program is, or which one it is, reads it from here.
struct TickerSpeed {
    int step;               // pixels the text moves each tick
    int pixels_per_second;  // the step times the ticks in a second
    const char *word;       // "slow" or "fast": the menu's word, and what a later start sends
    const char *name;       // the program's file name, "lentavo"
    const char *title;      // as a box names it, "Lentavo"
};

// Both programs' records, the slow one first.
std::span<const TickerSpeed> TickerSpeeds();
// The program of the other speed.
const TickerSpeed &OtherSpeed(const TickerSpeed &speed);
