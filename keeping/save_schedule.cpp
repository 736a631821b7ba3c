// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "keeping/save_schedule.h"

#include <algorithm>

// Times a save from the first and the last unsaved change.
void SaveSchedule::Changed(Clock::time_point now)
{
    if (!pending)
        first = now;
    pending = true;
    last = now;
}

std::optional<SaveSchedule::Duration> SaveSchedule::DueIn(Clock::time_point now) const
{
    if (!pending)
        return std::nullopt;
    // With the default 1000 and 10000 ms, changes at 0 and 9500 make it due at 10000, not 10500.
    const auto due = std::min(last + quiet, first + longest);
    // Rounded up, so a wait of this length never ends before the save is due.
    return std::max(Duration::zero(), std::chrono::ceil<Duration>(due - now));
}
