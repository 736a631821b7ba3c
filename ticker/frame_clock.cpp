// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ticker/frame_clock.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "platform/platform_frames.h"
#include "platform/window_system.h"

FrameClock::FrameClock(QWidget *ticker, std::function<void(Clock::time_point)> frame)
    : window(ticker), on_frame(std::move(frame))
{
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, &FrameClock::Frame);
    // Several frames' time: long enough never to cut in on a slow display.
    watchdog.setSingleShot(true);
    watchdog.setInterval(250);
    connect(&watchdog, &QTimer::timeout, this, &FrameClock::Frame);
}

FrameClock::~FrameClock() = default;

namespace {
// The unseen window's pace: its wraps and the text taken at them still come
// about on time, and the process wakes hardly at all.
constexpr std::chrono::milliseconds unseen_pace(100);
}  // namespace

bool FrameClock::Unseen() const
{
    const QWindow *handle = window->windowHandle();
    return chosen && handle && !handle->isExposed();
}

void FrameClock::Watch()
{
    if (watched == window->windowHandle())
        return;
    watched = window->windowHandle();
    watched->installEventFilter(this);
}

std::chrono::nanoseconds FrameClock::RefreshPeriod() const
{
    const QScreen *screen = window->screen();
    const qreal hz = screen ? screen->refreshRate() : 0;
    const qreal rate = hz >= 20 && hz <= 1000 ? hz : 60;
    return std::chrono::nanoseconds(qint64(1e9 / rate));
}

void FrameClock::Choose()
{
    Follow(RefreshPeriod());
    // Until the window is on screen there is no display to follow.
    if (!window->isVisible() || !window->windowHandle())
        return;
    chosen = true;
    // A screen of another refresh rate gives another beat.
    connect(window->windowHandle(), &QWindow::screenChanged, this, [this] { Follow(RefreshPeriod()); });
    if (qEnvironmentVariable("VIDEO_TICKER_FRAME_CLOCK") == QLatin1String("timer"))
        return;
    if (WindowSystemInUse() == RunningOn::Wayland)
        source = Source::Compositor;
    else if ((display = TheFrames().Open(window, RefreshPeriod(), [this] { Frame(); })))
        source = display->Which() == FrameSource::Kind::XPresent ? Source::XPresent : Source::DesktopCompositor;
}

void FrameClock::Follow(std::chrono::nanoseconds period)
{
    if (period == followed)
        return;
    followed = period;
    pace = TickClock(period);
    beat = FrameBeat(period);
    if (display)
        display->SetPeriod(period);
}

void FrameClock::Next(bool painted)
{
    if (!chosen)
        Choose();
    waiting = true;
    if (Unseen()) {
        // The display keeps answering for a window it does not show (Xvfb
        // at 60 Hz): not asked until the window is exposed again.
        Watch();
        watchdog.stop();
        if (!unseen || !timer.isActive()) {
            unseen = true;
            timer.start(unseen_pace);
        }
        return;
    }
    if (unseen) {
        unseen = false;
        timer.stop();
    }
    watchdog.start();
    switch (source) {
    case Source::Compositor:
        // Delivered as an update request at the compositor's next frame
        // callback, once what was painted has been committed. Without a
        // paint, or a window not exposed, there is no frame callback to wait
        // for and Qt would answer at once, again and again: the timer keeps
        // time meanwhile.
        if (painted && window->windowHandle()->isExposed()) {
            Watch();
            update_asked = true;
            watched->requestUpdate();
            return;
        }
        break;
    case Source::XPresent:
    case Source::DesktopCompositor:
        display->Ask();
        return;
    case Source::Timer:
        break;
    }
    if (!timer.isActive())
        timer.start(pace.NextDelay(Clock::now()));
}

void FrameClock::Stop()
{
    // A source's answer still on its way finds nothing waiting for it.
    waiting = false;
    timer.stop();
    watchdog.stop();
}

void FrameClock::Frame()
{
    if (!waiting)
        return;
    waiting = false;
    watchdog.stop();
    const Clock::time_point now = Clock::now();
    // The unseen frames keep the time but teach the beat nothing: it starts
    // again where the window is exposed, as after any late frame.
    last = std::max(last, unseen ? now : beat.Frame(now));
    on_frame(last);
}

bool FrameClock::eventFilter(QObject *object, QEvent *event)
{
    // On screen again: the next frame at once, from the display.
    if (event->type() == QEvent::Expose && object == watched && unseen && waiting && !Unseen())
        timer.start(0);
    // Only the update asked for here: the widgets ask for their own.
    if (event->type() == QEvent::UpdateRequest && object == watched && update_asked) {
        update_asked = false;
        Frame();
    }
    return QObject::eventFilter(object, event);
}
