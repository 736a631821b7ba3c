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

#include <xcb/xcb.h>

#include "platform/qt/qt_window.h"

QRect InsideOnScreen(const QWidget *window)
{
    // The size stays Qt's to the end: only the position is replaced, and each failure below leaves
    // Qt's own.
    QRect inside = window->geometry();
    // Only the xcb platform's windows are X windows.
    if (!OnX11() || !window->internalWinId())
        return inside;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return inside;
    const xcb_window_t id = xcb_window_t(window->internalWinId());
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    // Where the window's own corner (0, 0) lies in the root window, waiting for the server's
    // answer. An answer of (100, 50) puts an 800x40 window at (100, 50), still 800x40. An error,
    // as for a window already destroyed, gives a null reply.
    xcb_translate_coordinates_reply_t *reply = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, id, screen->root, 0, 0), nullptr);
    if (reply) {
        inside.moveTopLeft(QPoint(reply->dst_x, reply->dst_y));
        // xcb leaves its replies to the caller to free.
        free(reply);
    }
    return inside;
}

QMargins FrameExtents(const QWidget *window)
{
    const QMargins qt = QtFrameExtents(window);
    if (!OnX11() || !window->internalWinId())
        return qt;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return qt;
    static const char name[] = "_NET_FRAME_EXTENTS";
    // The 1 asks for an existing atom only: where no client has named it yet the answer is
    // XCB_ATOM_NONE, and no window can have the property.
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
    if (!atom)
        return qt;
    const xcb_atom_t extents_atom = atom->atom;
    free(atom);
    if (extents_atom == XCB_ATOM_NONE)
        return qt;
    // The final 4 counts 32-bit units: four sides, 16 bytes.
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, xcb_window_t(window->internalWinId()), extents_atom, XCB_ATOM_CARDINAL, 0, 4),
        nullptr);
    if (!reply)
        return qt;
    QMargins extents = qt;
    // A property that is not set comes back with format 0 and no bytes: Qt's margins then stand.
    if (reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
        // Left, right, top, bottom.
        const auto *sides = static_cast<const quint32 *>(xcb_get_property_value(reply));
        // QMargins takes left, top, right, bottom, so the middle two change places: 4, 5, 30, 6
        // becomes QMargins(4, 30, 5, 6).
        extents = QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3]));
    }
    free(reply);
    return extents;
}

namespace {

class DestructionWatch : public QObject, public QAbstractNativeEventFilter {
public:
    DestructionWatch(QWidget *watched, std::function<void()> handler)
        : QObject(watched), window(watched), destroyed(std::move(handler))
    {
        // The filter sees the native events of the whole application, hence the comparison of
        // window ids below.
        qApp->installNativeEventFilter(this);
    }
    ~DestructionWatch() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t" || !window)
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // The top bit only marks an event that a client sent with SendEvent: without it the type
        // compares the same either way.
        if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
            return false;
        const auto *gone = static_cast<const xcb_destroy_notify_event_t *>(message);
        // The program's own windows are destroyed with their widgets, after
        // this watch has gone.
        if (gone->window == xcb_window_t(window->internalWinId()))
            QMetaObject::invokeMethod(this, destroyed, Qt::QueuedConnection);
        // False on a match too, so that Qt still handles the event.
        return false;
    }

private:
    QPointer<QWidget> window;
    std::function<void()> destroyed;
};

}  // namespace

void WatchForDestruction(QWidget *window, std::function<void()> destroyed)
{
    // The widget is the watch's parent and deletes it.
    if (OnX11())
        new DestructionWatch(window, std::move(destroyed));
}

void OnDisplayLost(QObject *owner, std::function<void()> lost)
{
    if (!OnX11())
        return;
    // Any other exit while the program runs is not about the display.
    WhenQtEndsForLostDisplay(owner, std::move(lost), QStringLiteral("The X11 connection broke"), [] {
        const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
        // The error stays once the connection has broken; while it holds, this is false.
        return connection && xcb_connection_has_error(connection);
    });
}
