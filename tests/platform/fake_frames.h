// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "platform/platform_frames.h"
#include "platform/platform.h"

// The display's frame beat as the test drives it, while it lives.
class FakeFrames : public StandingIn<PlatformFrames> {
public:
    // A frame source the test drives: `frame` is the clock's call.
    struct Source : FrameSource {
        Kind kind = Kind::XPresent;
        std::function<void()> frame;
        int asked = 0;
        std::chrono::nanoseconds period{};
        // Called at each Ask, after counting it (a source that answers at once).
        std::function<void(Source &)> on_ask;
        Kind Which() const override { return kind; }
        void Ask() override
        {
            ++asked;
            if (on_ask)
                on_ask(*this);
        }
        void SetPeriod(std::chrono::nanoseconds every) override { period = every; }
    };
    // Made by Open when set; nothing (no beat of the system's) otherwise.
    std::function<std::unique_ptr<Source>()> make_source;
    Source *source = nullptr;  // the last one made
    int sources_asked_for = 0;

    std::unique_ptr<FrameSource> Open(QWidget *, std::chrono::nanoseconds period,
                                      std::function<void()> frame) override
    {
        ++sources_asked_for;
        if (!make_source)
            return nullptr;
        auto made = make_source();
        made->frame = std::move(frame);
        made->period = period;
        source = made.get();
        return made;
    }
};
