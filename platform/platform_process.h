// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <chrono>
#include <functional>
#include <memory>

// What the system tells the process, and of it.
class PlatformProcess {
public:
    virtual ~PlatformProcess() = default;
    // Calls `on_end`, from the event loop, when the system asks the process
    // to end (signals); nothing where there are no such requests. Until the
    // object returned goes.
    virtual std::unique_ptr<QObject> WatchEndRequests(std::function<void()> on_end) = 0;
    // The CPU time the process has used so far.
    virtual std::chrono::nanoseconds CpuTime() = 0;
};

// The one in use: the system's, unless a test stands another in.
PlatformProcess &TheProcess();
