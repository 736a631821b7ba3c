// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <optional>

// When the automatic save runs: once the host has paused for `quiet`, and at
// the latest `longest` after the first change not yet saved, so steady typing
// is still saved now and then.
class SaveSchedule {
public:
    using Clock = std::chrono::steady_clock;
    using Duration = std::chrono::milliseconds;

    explicit SaveSchedule(Duration after_pause = Duration(1000), Duration at_most = Duration(10000))
        : quiet(after_pause), longest(at_most)
    {
    }

    void Changed(Clock::time_point now);
    // How long from `now` until the save is due (zero when overdue); nothing
    // when there is no change to save.
    std::optional<Duration> DueIn(Clock::time_point now) const;
    void Saved() { pending = false; }

private:
    Duration quiet;
    Duration longest;
    bool pending = false;
    Clock::time_point first{};
    Clock::time_point last{};
};
