// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>
#include <memory>

class QWidget;

// A beat of the display's frames that the system offers besides Qt's own
// (the X server's Present counter, the desktop compositor's clock).
class FrameSource {
public:
    enum class Kind { XPresent, DesktopCompositor };
    virtual ~FrameSource() = default;
    virtual Kind Which() const = 0;
    // One call of the source's `frame` at the display's next frame.
    virtual void Ask() = 0;
    // The window went to a screen with another refresh rate.
    virtual void SetPeriod(std::chrono::nanoseconds period) = 0;
};

// Where the display's frame beat comes from.
class PlatformFrames {
public:
    virtual ~PlatformFrames() = default;
    // The display's own frame beat for `window`, calling `frame` (on the
    // window's thread) at each frame asked for; nothing when the system has
    // none for it.
    virtual std::unique_ptr<FrameSource> Open(QWidget *window, std::chrono::nanoseconds period,
                                              std::function<void()> frame) = 0;
};

// The one in use: the system's, unless a test stands another in.
PlatformFrames &TheFrames();
