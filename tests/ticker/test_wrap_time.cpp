// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "ticker/wrap_time.h"

namespace {

using std::chrono::milliseconds;

// Checks the two steps from scroll distance to spoken wait: pixels over speed gives milliseconds,
// with zero or negative distance giving zero, and that wait then becomes rounded words.
TEST(WrapTime, RemainingPixelsOverTheSpeed)
{
    struct Case {
        // 64 bits wide because the longest case, 7'000'000 px times 1000 ms, is 7'000'000'000
        // before dividing by the speed.
        qint64 pixels;
        int speed;
        milliseconds expected;
    };
    const Case cases[] = {
        {8000, 100, milliseconds(80'000)},  // twenty singers, slow
        {8000, 200, milliseconds(40'000)},  // the same, fast
        {1, 100, milliseconds(10)},         // one tick to go
        {1, 200, milliseconds(5)},
        {3, 200, milliseconds(15)},
        {0, 100, milliseconds(0)},          // wrapping now
        {-5, 100, milliseconds(0)},
        {7'000'000, 100, milliseconds(70'000'000)},  // the longest list there can be
    };
    for (const Case &c : cases)
        EXPECT_EQ(TimeToWrap(c.pixels, c.speed), c.expected) << c.pixels << " px at " << c.speed;
}

// Part seconds round up before the split into units, so 79'001 ms reads as 80 s, "1 min 20 s";
// zero still says 1 s, and a zero unit is left out.
TEST(WrapTime, SaidAsAHostReadsIt)
{
    struct Case {
        milliseconds wait;
        const char *said;
    };
    const Case cases[] = {
        {milliseconds(80'000), "about 1 min 20 s"},
        {milliseconds(79'001), "about 1 min 20 s"},
        {milliseconds(45'000), "about 45 s"},
        {milliseconds(60'000), "about 1 min"},
        {milliseconds(59'500), "about 1 min"},
        {milliseconds(178'000), "about 2 min 58 s"},
        {milliseconds(10), "about 1 s"},
        {milliseconds(0), "about 1 s"},
        {milliseconds(3'600'000), "about 1 h"},
        {milliseconds(7'500'000), "about 2 h 5 min"},
    };
    // EXPECT lets later rows run after a failure; the printed milliseconds tell which row failed.
    for (const Case &c : cases)
        EXPECT_EQ(AboutTime(c.wait), QString::fromLatin1(c.said)) << c.wait.count();
}

}  // namespace
