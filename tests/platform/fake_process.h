// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include "platform/platform.h"
#include "platform/platform_process.h"

// The process as the system sees it, while it lives: the test asks it to
// end by calling what the program gave to hear of that.
class FakeProcess : public StandingIn<PlatformProcess> {
public:
    std::function<void()> end_requested;
    std::chrono::nanoseconds used{};

    std::unique_ptr<QObject> WatchEndRequests(std::function<void()> on_end) override
    {
        end_requested = std::move(on_end);
        return std::make_unique<QObject>();
    }
    std::chrono::nanoseconds CpuTime() override { return used; }
};
