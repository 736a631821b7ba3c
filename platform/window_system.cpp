// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window_system.h"

#include <QGuiApplication>
#include <QString>

#include "platform/platform_windows.h"

WindowSystem ChooseWindowSystem(const Session &session)
{
    // An explicit choice is always honoured.
    if (session.platform_chosen)
        return WindowSystem::AsChosen;
    if (!session.x_display && !session.wayland_display)
        return WindowSystem::None;
    // XWayland needs an X display, so DISPLAY must be set too. The session type alone is enough
    // for the Wayland side: with WAYLAND_DISPLAY unset, XDG_SESSION_TYPE=wayland and DISPLAY still
    // give XWayland.
    if ((session.wayland_display || session.wayland_session) && session.x_display)
        return WindowSystem::XWayland;
    // Qt would try the dead socket, and abort.
    if (session.wayland_display && !session.x_display && !session.wayland_listening)
        return WindowSystem::WaylandGone;
    // What is left: a plain X session, or a Wayland display that answers, with no X display beside
    // it.
    return WindowSystem::AsChosen;
}

WindowSystem ChooseWindowSystem(bool platform_chosen)
{
    const std::optional<DisplayNames> displays = TheWindows().Displays();
    if (!displays)
        return WindowSystem::AsChosen;
    // wayland_listening keeps its default of true, so a display that is not asked about does not
    // count as gone.
    Session session{platform_chosen, displays->x_display, displays->wayland_display, displays->wayland_session};
    // Asked only where it decides.
    if (!platform_chosen && session.wayland_display && !session.x_display)
        session.wayland_listening = TheWindows().WaylandDisplay() != WaylandSocket::Stale;
    return ChooseWindowSystem(session);
}

RunningOn WindowSystemInUse()
{
    const QString name = QGuiApplication::platformName();
    if (name == QLatin1String("xcb"))
        return RunningOn::X11;
    // By its start, since Qt has variants such as wayland-egl.
    if (name.startsWith(QLatin1String("wayland")))
        return RunningOn::Wayland;
    return RunningOn::Other;
}
