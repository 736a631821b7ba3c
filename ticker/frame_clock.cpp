// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ticker/frame_clock.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

// The platforms' own calls, each behind its guard, and only here.
#if defined(TICKER_HAVE_XCB_PRESENT)
#include <QAbstractNativeEventFilter>
#include <cstdlib>
#include <xcb/present.h>
#include <xcb/xcb.h>
#endif
#if defined(Q_OS_WIN)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <atomic>
#endif

#if defined(TICKER_HAVE_XCB_PRESENT)
// Present's NotifyMSC: the X server says when the window's screen has shown
// the next frame, the one clock X offers without OpenGL. XWayland with a GPU
// (glamor) follows the compositor's frames for the window; without one it
// counts on a 60 Hz timer of its own.
class FrameClock::XPresent : public QAbstractNativeEventFilter {
public:
    static std::unique_ptr<XPresent> Open(FrameClock *owner)
    {
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
        if (!connection)
            return nullptr;
        const xcb_query_extension_reply_t *present = xcb_get_extension_data(connection, &xcb_present_id);
        if (!present || !present->present)
            return nullptr;
        xcb_present_query_version_reply_t *version = xcb_present_query_version_reply(
            connection, xcb_present_query_version(connection, XCB_PRESENT_MAJOR_VERSION, XCB_PRESENT_MINOR_VERSION),
            nullptr);
        if (!version)
            return nullptr;
        std::free(version);
        return std::unique_ptr<XPresent>(new XPresent(owner, connection, present->major_opcode));
    }

    ~XPresent() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    void Ask(xcb_window_t window)
    {
        if (window != watched) {
            watched = window;
            events = xcb_generate_id(connection);
            xcb_present_select_input(connection, events, window, XCB_PRESENT_EVENT_MASK_COMPLETE_NOTIFY);
            msc = 0;
        }
        // The frame after the last one seen; one already past comes at once,
        // and the first one asked for tells where the count stands.
        xcb_present_notify_msc(connection, window, ++serial, msc ? msc + 1 : 0, 0, 0);
        xcb_flush(connection);
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_GE_GENERIC)
            return false;
        const auto *generic = reinterpret_cast<const xcb_ge_generic_event_t *>(event);
        if (generic->extension != opcode || generic->event_type != XCB_PRESENT_EVENT_COMPLETE_NOTIFY)
            return false;
        const auto *done = reinterpret_cast<const xcb_present_complete_notify_event_t *>(event);
        if (done->event != events)
            return false;
        // Only the answer to the last question: an older one was given up on.
        if (done->kind == XCB_PRESENT_COMPLETE_KIND_NOTIFY_MSC && done->serial == serial) {
            msc = done->msc;
            QMetaObject::invokeMethod(owner, [clock = owner] { clock->Frame(); }, Qt::QueuedConnection);
        }
        return true;
    }

private:
    XPresent(FrameClock *clock, xcb_connection_t *x, uint8_t major_opcode)
        : owner(clock), connection(x), opcode(major_opcode)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    FrameClock *owner;
    xcb_connection_t *connection;
    uint8_t opcode;
    xcb_window_t watched = 0;
    uint32_t events = 0;
    uint32_t serial = 0;
    uint64_t msc = 0;
};
#else
class FrameClock::XPresent {};
#endif

#if defined(Q_OS_WIN)
// The desktop compositor's clock: a thread waits for its next frame
// (DCompositionWaitForCompositorClock from Windows 11 on, DwmFlush before)
// and hands the frame to the window's thread. Plain Win32 threads, which
// every MinGW thread model has.
class FrameClock::DesktopCompositor {
public:
    DesktopCompositor(FrameClock *clock, std::chrono::nanoseconds period)
        : owner(clock), fallback_ms(DWORD(std::max<qint64>(1, period.count() / 1'000'000)))
    {
        if ((dcomp = LoadLibraryW(L"dcomp.dll")))
            wait_for_clock = Function<WaitForClock>(dcomp, "DCompositionWaitForCompositorClock");
        if ((dwmapi = LoadLibraryW(L"dwmapi.dll")))
            flush = Function<Flush>(dwmapi, "DwmFlush");
        asked = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        if ((wait_for_clock || flush) && asked)
            thread = CreateThread(nullptr, 0, &DesktopCompositor::Run, this, 0, nullptr);
    }

    ~DesktopCompositor()
    {
        stop = true;
        if (thread) {
            SetEvent(asked);
            WaitForSingleObject(thread, INFINITE);
            CloseHandle(thread);
        }
        if (asked)
            CloseHandle(asked);
        if (dcomp)
            FreeLibrary(dcomp);
        if (dwmapi)
            FreeLibrary(dwmapi);
    }

    bool Usable() const { return thread != nullptr; }
    void Ask() { SetEvent(asked); }

private:
    using WaitForClock = DWORD(WINAPI *)(UINT, const HANDLE *, DWORD);
    using Flush = HRESULT(WINAPI *)();

    template <typename F>
    static F Function(HMODULE module, const char *name)
    {
        return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
    }

    static DWORD WINAPI Run(void *self)
    {
        static_cast<DesktopCompositor *>(self)->Loop();
        return 0;
    }

    void Loop()
    {
        while (WaitForSingleObject(asked, INFINITE) == WAIT_OBJECT_0 && !stop) {
            // With the display off or composition stopped both return at once:
            // then wait a refresh period, as the timer would.
            const bool waited = (wait_for_clock && wait_for_clock(0, nullptr, 100) == 0)
                             || (flush && SUCCEEDED(flush()));
            if (!waited)
                Sleep(fallback_ms);
            QMetaObject::invokeMethod(owner, [clock = owner] { clock->Frame(); }, Qt::QueuedConnection);
        }
    }

    FrameClock *owner;
    DWORD fallback_ms;
    HMODULE dcomp = nullptr;
    HMODULE dwmapi = nullptr;
    WaitForClock wait_for_clock = nullptr;
    Flush flush = nullptr;
    HANDLE asked = nullptr;
    HANDLE thread = nullptr;
    std::atomic<bool> stop{false};
};
#else
class FrameClock::DesktopCompositor {};
#endif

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
    ask_later.setSingleShot(true);
    ask_later.setTimerType(Qt::PreciseTimer);
    ask_later.setInterval(2);
#if defined(TICKER_HAVE_XCB_PRESENT)
    connect(&ask_later, &QTimer::timeout, this, [this] { x_present->Ask(xcb_window_t(window->winId())); });
#endif
}

FrameClock::~FrameClock() = default;

std::chrono::nanoseconds FrameClock::RefreshPeriod() const
{
    const QScreen *screen = window->screen();
    const qreal hz = screen ? screen->refreshRate() : 0;
    const qreal rate = hz >= 20 && hz <= 1000 ? hz : 60;
    return std::chrono::nanoseconds(qint64(1e9 / rate));
}

void FrameClock::Choose()
{
    pace = TickClock(RefreshPeriod());
    beat = FrameBeat(RefreshPeriod());
    // Until the window is on screen there is no display to follow.
    if (!window->isVisible() || !window->windowHandle())
        return;
    chosen = true;
    if (qEnvironmentVariable("VIDEO_TICKER_FRAME_CLOCK") == QLatin1String("timer"))
        return;
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland")))
        source = Source::Compositor;
#if defined(TICKER_HAVE_XCB_PRESENT)
    if (platform == QLatin1String("xcb") && (x_present = XPresent::Open(this)))
        source = Source::XPresent;
#endif
#if defined(Q_OS_WIN)
    // The compositor's clock paces only what it composes: not offscreen.
    if (platform == QLatin1String("windows")) {
        desktop_compositor = std::make_unique<DesktopCompositor>(this, RefreshPeriod());
        if (desktop_compositor->Usable())
            source = Source::DesktopCompositor;
        else
            desktop_compositor.reset();
    }
#endif
}

void FrameClock::Next(bool painted)
{
    if (!chosen)
        Choose();
    waiting = true;
    watchdog.start();
    switch (source) {
    case Source::Compositor:
        // Delivered as an update request at the compositor's next frame
        // callback, once what was painted has been committed. Without a
        // paint, or a window not exposed, there is no frame callback to wait
        // for and Qt would answer at once, again and again: the timer keeps
        // time meanwhile.
        if (painted && window->windowHandle()->isExposed()) {
            // The window's own QWindow, which Qt makes anew should the
            // window ever be recreated.
            if (watched != window->windowHandle()) {
                watched = window->windowHandle();
                watched->installEventFilter(this);
            }
            update_asked = true;
            watched->requestUpdate();
            return;
        }
        break;
    case Source::XPresent:
#if defined(TICKER_HAVE_XCB_PRESENT)
        // Asked a moment after the paint: XWayland ties the question to the
        // compositor's next frame only once it has passed the paint on, and
        // answers from a 60 Hz timer of its own otherwise.
        if (!ask_later.isActive())
            ask_later.start();
#endif
        return;
    case Source::DesktopCompositor:
#if defined(Q_OS_WIN)
        desktop_compositor->Ask();
#endif
        return;
    case Source::Timer:
        break;
    }
    if (!timer.isActive())
        timer.start(pace.NextDelay(Clock::now()));
}

void FrameClock::Frame()
{
    if (!waiting)
        return;
    waiting = false;
    watchdog.stop();
    on_frame(beat.Frame(Clock::now()));
}

bool FrameClock::eventFilter(QObject *object, QEvent *event)
{
    // Only the update asked for here: the widgets ask for their own.
    if (event->type() == QEvent::UpdateRequest && object == watched && update_asked) {
        update_asked = false;
        Frame();
    }
    return QObject::eventFilter(object, event);
}
