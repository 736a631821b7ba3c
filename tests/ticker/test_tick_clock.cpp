// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "ticker/tick_clock.h"

#include <cmath>
#include <functional>
#include <vector>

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

TEST(TickClock, KeepsAPeriodOfFractionalMilliseconds)
{
    // A 60 Hz frame: delays of 16 and 17 ms that add up to 1000 frames in
    // 1000 / 60 s, within the last delay's rounding.
    TickClock clock(std::chrono::nanoseconds(16'666'667));
    Clock::time_point now{};
    for (int i = 0; i < 1000; ++i) {
        const auto delay = clock.NextDelay(now);
        EXPECT_GE(delay, 16ms);
        EXPECT_LE(delay, 17ms);
        now += delay;
    }
    EXPECT_GE(now - Clock::time_point{}, 16'666ms);
    EXPECT_LE(now - Clock::time_point{}, 16'668ms);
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

namespace {

constexpr auto sixty_hz = std::chrono::nanoseconds(16'666'667);
// A "60 Hz" display that really runs at 61.5 Hz, as a headless one does.
constexpr auto real_period = std::chrono::nanoseconds(16'260'163);

// Wake-ups for `frames` frames of the real display, each late as `lateness`
// says; for each frame after the first `settle`, how far the beat is from the
// frame's own time, and its step from the one before.
struct Followed {
    std::vector<double> offsets_ms;  // beat - real frame time
    std::vector<double> steps_ms;    // beat - previous beat
};

Followed Follow(int frames, int settle, std::function<Clock::duration(int)> lateness)
{
    FrameBeat beat(sixty_hz);
    Followed run;
    Clock::time_point previous{};
    const Clock::time_point start = Clock::time_point{} + 1h;
    for (int i = 0; i < frames; ++i) {
        const Clock::time_point shown = start + i * real_period;
        const Clock::time_point at = beat.Frame(shown + lateness(i));
        if (i >= settle) {
            run.offsets_ms.push_back(std::chrono::duration<double, std::milli>(at - shown).count());
            run.steps_ms.push_back(std::chrono::duration<double, std::milli>(at - previous).count());
        }
        previous = at;
    }
    return run;
}

double Sd(const std::vector<double> &v)
{
    double mean = 0, square = 0;
    for (double x : v)
        mean += x / double(v.size());
    for (double x : v)
        square += (x - mean) * (x - mean) / double(v.size());
    return std::sqrt(square);
}

// Late by 0.2 to 2.2 ms of scheduling, in a fixed pseudo-random sequence.
Clock::duration Jitter(int i)
{
    return std::chrono::microseconds(200 + (i * 7919 + (i * i) % 977) % 2000);
}

TEST(FrameBeat, LearnsTheDisplaysRealPeriodAndTakesOutMostOfTheJitter)
{
    const Followed run = Follow(3000, 300, Jitter);
    // The wake-ups' own steps have an sd of about 0.8 ms.
    EXPECT_LT(Sd(run.steps_ms), 0.3);
    for (double step : run.steps_ms)
        ASSERT_NEAR(step, 16.26, 1.0);
    // In step with the display: never drifting off, within the wake-ups'
    // lateness of the real frames.
    for (double offset : run.offsets_ms)
        ASSERT_NEAR(offset, 1.2, 1.5);
}

TEST(FrameBeat, AFrameWokenLateIsStillThatFrameAndAMissedOneIsSkipped)
{
    FrameBeat beat(sixty_hz);
    Clock::time_point t = Clock::time_point{} + 1h;
    Clock::time_point at = beat.Frame(t);
    for (int i = 0; i < 5; ++i)
        at = beat.Frame(t += sixty_hz);
    // Ten ms late: the next frame, the beat moved on by a tenth of that.
    Clock::time_point late = beat.Frame(t + sixty_hz + 10ms);
    EXPECT_GE(late - at, sixty_hz);
    EXPECT_LE(late - at, sixty_hz + 1500us);
    t += sixty_hz;
    at = late;
    // The next wake-up is on time again; then one frame is missed altogether.
    at = beat.Frame(t += sixty_hz);
    const Clock::time_point after_miss = beat.Frame(t += 2 * sixty_hz);
    const double gap_ms = std::chrono::duration<double, std::milli>(after_miss - at).count();
    EXPECT_NEAR(gap_ms, 33.3, 1.5);
}

TEST(FrameBeat, NeverStepsBackAndStartsAgainAfterAStall)
{
    FrameBeat beat(sixty_hz);
    Clock::time_point t = Clock::time_point{} + 1h;
    Clock::time_point at = beat.Frame(t);
    // Woken early: still the next frame, a period on less a tenth of how early.
    const Clock::time_point early = beat.Frame(t + 10ms);
    EXPECT_GT(early, at + 15ms);
    EXPECT_LT(early, at + sixty_hz);
    at = beat.Frame(t += 2 * sixty_hz);
    EXPECT_GT(at, early);
    // A hidden window or a busy machine: two seconds later, from there.
    EXPECT_EQ(beat.Frame(t += 2s), t);
}

TEST(FrameBeat, WakeUpsThatComeTooSoonNeitherSpeedTheTextNorTeachAShorterPeriod)
{
    FrameBeat beat(sixty_hz);
    const Clock::time_point start = Clock::time_point{} + 1h;
    Clock::time_point woke = start, at = beat.Frame(woke);
    // Two seconds of wake-ups 0.1 to 12 ms apart, as a wait that returns at
    // once or at random gives them.
    for (int i = 0; woke - start < 2s; ++i) {
        woke += std::chrono::microseconds(100 + (i * 7919) % 12000);
        at = beat.Frame(woke);
        ASSERT_LE(at, woke + sixty_hz) << "frame " << i;
    }
    const double text_s = std::chrono::duration<double>(at - start).count();
    EXPECT_NEAR(text_s, std::chrono::duration<double>(woke - start).count(), 0.02);
    // Then the display's own beat again: followed at its period, not a
    // shorter one learnt meanwhile.
    for (int i = 0; i < 20; ++i) {
        const Clock::time_point before = at;
        at = beat.Frame(woke += sixty_hz);
        if (i >= 10)
        {
            const double step_ms = std::chrono::duration<double, std::milli>(at - before).count();
            ASSERT_NEAR(step_ms, 16.67, 0.5) << i;
        }
    }
}

}  // namespace
