/*
 * Asks the X server about a widget's window: where its inside lies on the root window, and when
 * that window has been destroyed. Without TICKER_HAVE_XCB, or on a platform other than xcb, the
 * position is Qt's own geometry and no watch is made.
 */
#include "app/x11_window.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#if defined(TICKER_HAVE_XCB)
#include <xcb/xcb.h>
#endif

namespace {

bool OnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

}  // namespace

// Only the corner comes from the server, the size stays Qt's: 550x350 at 10,10 with a reply of
// 100,80 gives 550x350 at 100,80.
QRect InsideOnScreen(const QWidget *window)
{
    QRect inside = window->geometry();
#if defined(TICKER_HAVE_XCB)
    // Only the xcb platform's windows are X windows.
    if (!OnX11() || !window->internalWinId())
        return inside;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return inside;
    const xcb_window_t id = xcb_window_t(window->internalWinId());
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    // Waits for the server's answer; a failed request gives null, which leaves Qt's geometry
    // standing.
    xcb_translate_coordinates_reply_t *reply = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, id, screen->root, 0, 0), nullptr);
    if (reply) {
        inside.moveTopLeft(QPoint(reply->dst_x, reply->dst_y));
        free(reply);
    }
#endif
    return inside;
}

#if defined(TICKER_HAVE_XCB)
namespace {

// A child of the widget it watches, so it goes with it. The handler is queued, so it may delete
// the widget without destroying this filter in mid-call.
class DestructionWatch : public QObject, public QAbstractNativeEventFilter {
public:
    DestructionWatch(QWidget *watched, std::function<void()> handler)
        : QObject(watched), window(watched), destroyed(std::move(handler))
    {
        qApp->installNativeEventFilter(this);
    }
    ~DestructionWatch() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t" || !window)
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // The top bit marks an event sent by a client: 0x91 and 0x11 both count as 0x11 here.
        if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
            return false;
        const auto *gone = static_cast<const xcb_destroy_notify_event_t *>(message);
        // The program's own windows are destroyed with their widgets, after
        // this watch has gone.
        if (gone->window == xcb_window_t(window->internalWinId()))
            QMetaObject::invokeMethod(this, destroyed, Qt::QueuedConnection);
        // Qt still has to handle the event itself.
        return false;
    }

private:
    QPointer<QWidget> window;
    std::function<void()> destroyed;
};

}  // namespace
#endif

void WatchForDestruction(QWidget *window, std::function<void()> destroyed)
{
#if defined(TICKER_HAVE_XCB)
    if (OnX11())
        new DestructionWatch(window, std::move(destroyed));
#else
    Q_UNUSED(window);
    Q_UNUSED(destroyed);
#endif
}
