// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

// Paces one-shot ticks to a fixed period. A plain re-arm of "period" after
// each tick drifts slow by the tick's own run time and the timer's latency;
// arming for the time left to the next deadline keeps the long-run rate
// exact while still firing at most once per timer. The period need not be
// whole milliseconds (a 60 Hz frame is 16.67 ms): the deadlines keep it
// exactly, the delays are rounded up to what a timer takes.
class TickClock {
public:
    using Clock = std::chrono::steady_clock;
    using Duration = std::chrono::milliseconds;

    explicit TickClock(Clock::duration every) : period(every) {}

    // Called once per tick with the time of the tick; returns how long to arm
    // the next one-shot for. After a stall (the machine was busy or asleep)
    // the schedule restarts from now instead of racing to catch up.
    Duration NextDelay(Clock::time_point now);

private:
    Clock::duration period;
    Clock::time_point deadline{};
    bool started = false;
};

// The display's frames come at a steady beat, but the program learns of each
// one late by whatever the machine's scheduling adds, a little different every
// time. Text placed by those times would shake by the difference; placed by
// the beat, it moves evenly. The beat is followed as a phase-locked loop: it
// starts at the nominal period, learns the display's real one (a "60 Hz"
// display may run at 61.6), and keeps in step with the wake-ups on average,
// so no time is gained or lost in the long run.
class FrameBeat {
public:
    using Clock = TickClock::Clock;

    explicit FrameBeat(Clock::duration nominal_period);

    // The time of the frame that woke the program at `woke`, one call per
    // frame: on the beat, one period on or as many more as were missed;
    // after a gap of many frames (a stall, a hidden window) the beat starts
    // again from `woke`.
    Clock::time_point Frame(Clock::time_point woke);

private:
    double nominal;  // ns
    double period;   // ns
    bool started = false;
    Clock::time_point beat{};
};
