// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

#include "platform/platform_frames.h"
#include "ticker/tick_clock.h"

class QWidget;

// Calls back once for each frame the display shows, so that the ticker paints
// exactly once per frame, at the display's own beat. The beat comes from
// whatever the platform offers: the compositor's frame callbacks (Wayland),
// the Present extension's frame counter (X11, XWayland included), the
// desktop compositor's clock (Windows), or else a timer at the screen's
// refresh rate. Nothing is called unless a frame was asked for, so a ticker
// with nothing to move paints nothing. A window nobody sees (unmapped on
// another desktop, behind a locked screen, hidden) asks the display for
// nothing: a slow timer keeps the text's time until the window is exposed
// again, and the frames start again at once.
class FrameClock : public QObject {
public:
    using Clock = TickClock::Clock;
    enum class Source { Compositor, XPresent, DesktopCompositor, Timer };

    // `on_frame` gets the time the frame stands for: on the display's beat.
    FrameClock(QWidget *window, std::function<void(Clock::time_point)> on_frame);
    ~FrameClock() override;

    // Asks for one call at the display's next frame, telling whether this
    // one painted anything. Called again before that call, it still calls once.
    void Next(bool painted = true);
    // No call for a frame asked for before, and none until the next Next.
    void Stop();
    // Whether a frame is asked for and not yet called back.
    bool Asked() const { return waiting; }
    // Where the beat comes from; the timer until the window is on screen.
    Source Kind() const { return source; }

private:
    void Choose();
    // The beat's period from now on.
    void Follow(std::chrono::nanoseconds period);
    void Frame();
    bool eventFilter(QObject *object, QEvent *event) override;
    // Shown once, and not on screen now.
    bool Unseen() const;
    // The window's own QWindow watched, which Qt makes anew should the
    // window ever be recreated.
    void Watch();
    std::chrono::nanoseconds RefreshPeriod() const;

    QWidget *window;
    QPointer<QWindow> watched;  // whose update requests are the frames
    std::function<void(Clock::time_point)> on_frame;
    Source source = Source::Timer;
    bool chosen = false;
    bool waiting = false;
    bool update_asked = false;
    bool unseen = false;  // the frame asked for comes from the slow timer
    QTimer timer;     // the beat where there is no other, and the unseen window's
    Clock::time_point last{};  // the last frame's time: never one before it
    QTimer watchdog;  // a frame that never came (window hidden, events lost)
    std::chrono::nanoseconds followed{0};
    TickClock pace{std::chrono::milliseconds(16)};
    FrameBeat beat{std::chrono::milliseconds(16)};
    std::unique_ptr<FrameSource> display;  // the system's own beat, if any
};
