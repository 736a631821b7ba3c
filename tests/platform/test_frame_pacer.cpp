// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/frame_pacer.h"

namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;
constexpr auto period = std::chrono::nanoseconds(16'666'667);

// A loop of waits, each taking `wait(i)`, then the pacer's sleep: when each
// frame is handed on.
std::vector<Clock::time_point> Paced(int frames, const std::function<Clock::duration(int)> &wait)
{
    FramePacer pacer(period);
    std::vector<Clock::time_point> handed;
    Clock::time_point now = Clock::time_point{} + 1h;
    for (int i = 0; i < frames; ++i) {
        now += wait(i);
        now += pacer.AfterWait(now);
        handed.push_back(now);
    }
    return handed;
}

TEST(FramePacer, FramesNeverComeFasterThanTheDisplaysHoweverTheWaitReturns)
{
    struct Case {
        const char *what;
        std::function<Clock::duration(int)> wait;
    };
    const Case cases[] = {
        {"returns at once", [](int) { return 20us; }},
        {"returns at random, mostly early", [](int i) { return std::chrono::microseconds((i * 7919) % 17000); }},
        {"a display a little fast", [](int) { return period - 300us; }},
    };
    for (const Case &c : cases) {
        const auto handed = Paced(600, c.wait);
        for (std::size_t i = 1; i < handed.size(); ++i)
            ASSERT_GE(handed[i] - handed[i - 1], period - period / 8) << c.what << ", frame " << i;
        // In the long run no faster at all.
        EXPECT_GE(handed.back() - handed.front(), (handed.size() - 1) * period - period / 8) << c.what;
    }
}

TEST(FramePacer, AWaitThatReallyWaitsIsNeitherSleptAfterNorHeldBack)
{
    FramePacer pacer(period);
    Clock::time_point now = Clock::time_point{} + 1h;
    EXPECT_EQ(pacer.AfterWait(now), Clock::duration::zero());
    // A display a little slow, and one frame missed altogether.
    for (const auto wait : {period + 200us, period + 1ms, 2 * period, period})
        EXPECT_EQ(pacer.AfterWait(now += wait), Clock::duration::zero());
    // Returned at once: the rest of the period is slept.
    const auto sleep = pacer.AfterWait(now += 1ms);
    EXPECT_EQ(sleep, period - 1ms);
    // A stall: the beat starts again from there, without sleeping.
    EXPECT_EQ(pacer.AfterWait(now += sleep + 2s), Clock::duration::zero());
    EXPECT_EQ(pacer.AfterWait(now += 2ms), period - 2ms);
}

}  // namespace
