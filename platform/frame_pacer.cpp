// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/frame_pacer.h"

#include <algorithm>

FramePacer::Clock::duration FramePacer::AfterWait(Clock::time_point now)
{
    // A display's frame may come a little before its nominal time (one
    // "60 Hz" display runs at 61.6): that close, it is the display's.
    const auto early = period / 8;
    if (!started || now >= deadline + period) {
        // The first frame, or one after a stall: the beat starts again.
        started = true;
        deadline = now + period;
        return Clock::duration::zero();
    }
    if (now + early >= deadline) {
        // On the beat: the next one a period after this deadline, so that
        // early frames within the margin cannot add up to a faster beat.
        deadline = std::max(deadline, now) + period;
        return Clock::duration::zero();
    }
    const auto sleep = deadline - now;
    deadline += period;
    return sleep;
}
