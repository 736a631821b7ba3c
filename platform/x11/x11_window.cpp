// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/x11_window.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <utility>

#if defined(TICKER_HAVE_XCB)
#include <xcb/xcb.h>
#endif

#if defined(TICKER_HAVE_XCB)
namespace {

bool OnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

}  // namespace
#endif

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
    xcb_translate_coordinates_reply_t *reply = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, id, screen->root, 0, 0), nullptr);
    if (reply) {
        inside.moveTopLeft(QPoint(reply->dst_x, reply->dst_y));
        free(reply);
    }
#endif
    return inside;
}

QMargins FrameExtents(const QWidget *window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    const QMargins qt(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                      outer.bottom() - inner.bottom());
#if defined(TICKER_HAVE_XCB)
    if (!OnX11() || !window->internalWinId())
        return qt;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return qt;
    static const char name[] = "_NET_FRAME_EXTENTS";
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
    if (!atom)
        return qt;
    const xcb_atom_t extents_atom = atom->atom;
    free(atom);
    if (extents_atom == XCB_ATOM_NONE)
        return qt;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, xcb_window_t(window->internalWinId()), extents_atom, XCB_ATOM_CARDINAL, 0, 4),
        nullptr);
    if (!reply)
        return qt;
    QMargins extents = qt;
    if (reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
        // Left, right, top, bottom.
        const auto *sides = static_cast<const quint32 *>(xcb_get_property_value(reply));
        extents = QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3]));
    }
    free(reply);
    return extents;
#else
    return qt;
#endif
}

#if defined(TICKER_HAVE_XCB)
namespace {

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
        if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
            return false;
        const auto *gone = static_cast<const xcb_destroy_notify_event_t *>(message);
        // The program's own windows are destroyed with their widgets, after
        // this watch has gone.
        if (gone->window == xcb_window_t(window->internalWinId()))
            QMetaObject::invokeMethod(this, destroyed, Qt::QueuedConnection);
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

#if defined(TICKER_HAVE_XCB)
namespace {

std::function<void()> on_display_lost;
QtMessageHandler earlier_handler = nullptr;

// Qt's own word on a broken connection comes just before the program's,
// which also says what became of the files: one line is enough.
void DropBrokenConnectionWarning(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (on_display_lost && type == QtWarningMsg && text.startsWith(QLatin1String("The X11 connection broke")))
        return;
    if (earlier_handler)
        earlier_handler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

void AtExit()
{
    if (!on_display_lost || !qGuiApp || !OnX11())
        return;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    // Any other exit while the program runs is not about the display.
    if (connection && xcb_connection_has_error(connection))
        std::exchange(on_display_lost, {})();
}

}  // namespace
#endif

void OnDisplayLost(QObject *owner, std::function<void()> lost)
{
#if defined(TICKER_HAVE_XCB)
    static const bool registered = std::atexit(AtExit) == 0;
    if (!registered || !OnX11())
        return;
    on_display_lost = std::move(lost);
    static const QtMessageHandler installed = earlier_handler = qInstallMessageHandler(DropBrokenConnectionWarning);
    Q_UNUSED(installed);
    QObject::connect(owner, &QObject::destroyed, [] { on_display_lost = {}; });
#else
    Q_UNUSED(owner);
    Q_UNUSED(lost);
#endif
}
