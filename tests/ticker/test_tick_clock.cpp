#include <gtest/gtest.h>

#include "ticker/tick_clock.h"

namespace {

using namespace std::chrono_literals;
using Clock = TickClock::Clock;

// Simulates a timer that fires `late` after it was due and a tick that runs
// for `work`; returns the times at which the ticks ran.
std::vector<Clock::time_point> Simulate(int ticks, Clock::duration late, Clock::duration work)
{
    TickClock clock(10ms);
    std::vector<Clock::time_point> times;
    Clock::time_point now{};
    for (int i = 0; i < ticks; ++i) {
        times.push_back(now);
        now += work;
        now += clock.NextDelay(now) + late;
    }
    return times;
}

TEST(TickClock, KeepsTheLongRunRateDespiteLatencyAndWork)
{
    // A plain 10 ms re-arm would take 1000 * (10 + 1.5 + 0.3) ms here.
    const auto times = Simulate(1001, 1500us, 300us);
    const auto span = times.back() - times.front();
    EXPECT_GE(span, 10000ms);
    EXPECT_LT(span, 10000ms + 3ms);
}

TEST(TickClock, NeverTicksFasterThanThePeriodOnAverage)
{
    // A timer that fires early must not let the ticks run ahead.
    TickClock clock(10ms);
    Clock::time_point now{};
    for (int i = 0; i < 1000; ++i) {
        const auto delay = clock.NextDelay(now);
        EXPECT_LE(delay, 10ms);
        now += delay;
    }
    EXPECT_GE(now - Clock::time_point{}, 9990ms);
}

TEST(TickClock, RestartsItsScheduleAfterAStallInsteadOfRacing)
{
    TickClock clock(10ms);
    Clock::time_point now{};
    clock.NextDelay(now);
    now += 2s;  // the machine was busy
    EXPECT_EQ(clock.NextDelay(now), 10ms);
    now += 10ms;
    EXPECT_EQ(clock.NextDelay(now), 10ms);
}

}  // namespace
