// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "keeping/save_schedule.h"

namespace {

using namespace std::chrono_literals;
using Clock = SaveSchedule::Clock;

TEST(SaveSchedule, SavesAfterAPauseAndNowAndThenWhileChangesKeepComing)
{
    const Clock::time_point t0{};
    SaveSchedule schedule(1000ms, 10000ms);
    EXPECT_FALSE(schedule.DueIn(t0)) << "nothing changed, nothing to save";

    schedule.Changed(t0);
    EXPECT_EQ(schedule.DueIn(t0), 1000ms);
    EXPECT_EQ(schedule.DueIn(t0 + 400ms), 600ms);
    EXPECT_EQ(schedule.DueIn(t0 + 1500ms), 0ms) << "overdue is due now";

    // Typing every half second: each key pushes the save back, but never
    // past ten seconds after the first unsaved key.
    for (auto t = 500ms; t <= 9500ms; t += 500ms)
        schedule.Changed(t0 + t);
    EXPECT_EQ(schedule.DueIn(t0 + 9500ms), 500ms);
    schedule.Changed(t0 + 9800ms);
    EXPECT_EQ(schedule.DueIn(t0 + 9800ms), 200ms);

    schedule.Saved();
    EXPECT_FALSE(schedule.DueIn(t0 + 10s));
    schedule.Changed(t0 + 20s);
    EXPECT_EQ(schedule.DueIn(t0 + 20s), 1000ms) << "the ten seconds count from the first change after a save";
}

}  // namespace
