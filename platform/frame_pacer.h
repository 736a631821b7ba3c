// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

// A wait for the display's next frame may return at once (the display off,
// composition stopped, a system that only pretends to wait): taken at its
// word, it would hand on frames as fast as the loop can turn. Each wait's
// return is held to deadlines one refresh period apart on the steady clock:
// one that returns early sleeps out the rest, so that frames never come
// faster than the display's, and one on time (or late) is the display's own
// beat and sets the next deadline from there.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    explicit FramePacer(Clock::duration every) : period(every) {}
    void SetPeriod(Clock::duration every) { period = every; }

    // A wait returned at `now`: how long to sleep before handing the frame on.
    Clock::duration AfterWait(Clock::time_point now);

private:
    Clock::duration period;
    Clock::time_point deadline{};
    bool started = false;
};
