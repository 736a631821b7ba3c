/*
 * Starts from Qt's geometry and, on xcb, replaces only its top left with the X server's answer;
 * every failure on the way leaves Qt's value.
 */
#include "app/inside_on_screen.h"

#include <QGuiApplication>
#include <QWidget>

#if defined(TICKER_HAVE_XCB)
#include <xcb/xcb.h>
#endif

QRect InsideOnScreen(const QWidget *window)
{
    QRect inside = window->geometry();
#if defined(TICKER_HAVE_XCB)
    // Only the xcb platform's windows are X windows.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window->internalWinId())
        return inside;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return inside;
    const xcb_window_t id = xcb_window_t(window->internalWinId());
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    // The window's own corner (0, 0), put in root coordinates, is its place on the screen. This
    // waits for the server.
    xcb_translate_coordinates_reply_t *reply = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, id, screen->root, 0, 0), nullptr);
    if (reply) {
        inside.moveTopLeft(QPoint(reply->dst_x, reply->dst_y));
        // The caller owns an xcb reply.
        free(reply);
    }
#endif
    return inside;
}
