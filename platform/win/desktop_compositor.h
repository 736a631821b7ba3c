// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "platform/platform_frames.h"

// The desktop compositor's clock, or nothing where it has none.
std::unique_ptr<FrameSource> OpenDesktopCompositor(std::chrono::nanoseconds period, std::function<void()> frame);
