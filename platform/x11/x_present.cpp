// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/x_present.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <xcb/present.h>
#include <xcb/xcb.h>

#include "platform/x11/x11_window.h"

namespace {

// Present's NotifyMSC: the X server says when the window's screen has shown
// the next frame, the one clock X offers without OpenGL. XWayland with a GPU
// (glamor) follows the compositor's frames for the window; without one it
// counts on a 60 Hz timer of its own.
class XPresent : public FrameSource, public QAbstractNativeEventFilter {
public:
    XPresent(QWidget *ticker, std::function<void()> on_frame, xcb_connection_t *x, uint8_t major_opcode,
             bool through_compositor)
        : window(ticker), frame(std::move(on_frame)), connection(x), opcode(major_opcode),
          at_once(!through_compositor)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
        // Asked a moment after the paint: XWayland ties the question to the
        // compositor's next frame only once it has passed the paint on, and
        // answers from a 60 Hz timer of its own otherwise. A bare X server
        // counts its screen's frames whatever was painted: asked at once,
        // which spares the process a wake-up a frame.
        ask_later.setSingleShot(true);
        ask_later.setTimerType(Qt::PreciseTimer);
        ask_later.setInterval(2);
        QObject::connect(&ask_later, &QTimer::timeout, [this] {
            if (window)
                AskNow(xcb_window_t(window->winId()));
        });
    }

    ~XPresent() override
    {
        QCoreApplication::instance()->removeNativeEventFilter(this);
        Release();
    }

    Kind Which() const override { return Kind::XPresent; }
    void SetPeriod(std::chrono::nanoseconds) override {}  // the server counts the screen's own frames

    void Ask() override
    {
        if (at_once) {
            if (window)
                AskNow(xcb_window_t(window->winId()));
            return;
        }
        if (!ask_later.isActive())
            ask_later.start();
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
            QMetaObject::invokeMethod(&ask_later, [call = frame] { call(); }, Qt::QueuedConnection);
        }
        return true;
    }

private:
    void AskNow(xcb_window_t id)
    {
        if (id != watched) {
            // The context of a window that went (Qt made it anew) is the
            // server's to keep until given back.
            Release();
            watched = id;
            events = xcb_generate_id(connection);
            xcb_present_select_input(connection, events, id, XCB_PRESENT_EVENT_MASK_COMPLETE_NOTIFY);
            msc = 0;
        }
        // The frame after the last one seen; one already past comes at once,
        // and the first one asked for tells where the count stands.
        xcb_present_notify_msc(connection, id, ++serial, msc ? msc + 1 : 0, 0, 0);
        xcb_flush(connection);
    }

    // No events selected: the server frees the context.
    void Release()
    {
        if (!watched || xcb_connection_has_error(connection))
            return;
        xcb_present_select_input(connection, events, watched, 0);
        xcb_flush(connection);
        watched = 0;
    }

    QPointer<QWidget> window;
    std::function<void()> frame;
    xcb_connection_t *connection;
    uint8_t opcode;
    bool at_once;
    QTimer ask_later;
    xcb_window_t watched = 0;
    uint32_t events = 0;
    uint32_t serial = 0;
    uint64_t msc = 0;
};

}  // namespace

std::unique_ptr<FrameSource> OpenXPresent(QWidget *window, std::function<void()> frame)
{
    if (!OnX11())
        return nullptr;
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
    // XWayland names its outputs XWAYLAND0, XWAYLAND1...; not every version
    // has an extension that says so.
    bool through_compositor = false;
    for (const QScreen *screen : QGuiApplication::screens())
        through_compositor = through_compositor || screen->name().startsWith(QLatin1String("XWAYLAND"));
    return std::make_unique<XPresent>(window, std::move(frame), connection, present->major_opcode,
                                      through_compositor);
}
