// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ticker/tick_clock.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>

TickClock::Duration TickClock::NextDelay(Clock::time_point now)
{
    // Falling this far behind is no longer jitter but a stall.
    const auto stall = 5 * period;
    if (!started || now - deadline > stall) {
        started = true;
        deadline = now;
    }
    deadline += period;
    const auto left = std::chrono::ceil<Duration>(deadline - now);
    return std::clamp(left, Duration::zero(), std::chrono::ceil<Duration>(period));
}

namespace {
// Loop gains: how much of each wake-up's lateness moves the beat, and how
// much its period. Together they damp the loop just short of overshoot and
// leave about a fifth of the scheduling jitter in the beat.
constexpr double phase_gain = 0.1;
constexpr double period_gain = 0.005;
// Beyond this many frames since the last, the beat starts again.
constexpr double longest_gap = 30;
// A wake-up this many periods or more before its frame's time is early.
constexpr double early = 0.25;
// How far, in periods, the beat may lead the wake-up that it smooths.
constexpr double furthest_ahead = 0.5;
}  // namespace

FrameBeat::FrameBeat(Clock::duration nominal_period)
    : nominal(double(std::chrono::nanoseconds(nominal_period).count())), period(nominal)
{
}

FrameBeat::Clock::time_point FrameBeat::Frame(Clock::time_point woke)
{
    const double gap = double(std::chrono::nanoseconds(woke - beat).count());
    // Each wake-up is for a frame of its own. They come late, hardly ever
    // early: one up to three quarters of a period late is still for the next
    // frame, not the one after, and an early one is the next frame too.
    const double frames = std::max(1.0, std::floor(gap / period + 0.25));
    if (!started || frames > longest_gap || gap < -longest_gap * period) {
        started = true;
        beat = woke;
        return beat;
    }
    const double error = gap - frames * period;
    // Only a wake-up near its frame's time tells the display's period: one
    // well before it (a wait that returned at once) would teach a beat
    // faster than the display's.
    if (error > -early * period)
        period = std::clamp(period + period_gain * error / frames, 0.5 * nominal, 2 * nominal);
    beat += std::chrono::nanoseconds(qint64(std::llround(frames * period + phase_gain * error)));
    // Never further ahead of the wake-up than the jitter it smooths: early
    // wake-ups one after another would otherwise step the text faster than
    // the clock.
    const auto ahead = std::chrono::nanoseconds(qint64(furthest_ahead * period));
    beat = std::min(beat, woke + ahead);
    return beat;
}
