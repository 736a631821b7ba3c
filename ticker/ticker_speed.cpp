// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ticker/ticker_speed.h"

#include <iterator>

#include "ticker_build_config.h"

namespace {

// Keeps both speed records in one static array, so references to them stay valid.
constexpr TickerSpeed speeds[] = {TICKER_SPEEDS};
static_assert(std::size(speeds) == 2, "one slow and one fast program");

}  // namespace

std::span<const TickerSpeed> TickerSpeeds()
{
    return speeds;
}

const TickerSpeed &OtherSpeed(const TickerSpeed &speed)
{
    // Compared by address, not value: a copy of the first record gets the first back.
    return &speed == &speeds[0] ? speeds[1] : speeds[0];
}
