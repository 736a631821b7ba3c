// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>

#include "platform/platform_frames.h"

class QWidget;

// The X server's frame counter for `window`, or nothing where the server has
// no Present extension or the program is not on X11.
std::unique_ptr<FrameSource> OpenXPresent(QWidget *window, std::function<void()> frame);
