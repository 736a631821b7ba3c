// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <chrono>

// How long the text now on the ticker, `pixels` short of having passed out
// at the left, takes to get there at `pixels_per_second`: when the pending
// text comes in. Rounded up, never less than nothing.
std::chrono::milliseconds TimeToWrap(qint64 pixels, int pixels_per_second);

// A wait as a host reads it: "about 1 min 20 s", "about 45 s", "about 2 h 5
// min"; whole seconds, rounded up, at least one.
QString AboutTime(std::chrono::milliseconds wait);
