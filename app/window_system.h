// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which window system the programs ask Qt for. A Wayland client can neither
// place its windows nor keep one above the others, and those are the two
// things the ticker exists for: in a Wayland session it runs on XWayland.

enum class WindowSystem {
    AsChosen,  // what the command line, QT_QPA_PLATFORM or Qt's default says
    XWayland,  // the xcb platform, on the session's X display
    None,      // no display at all: nothing to show the windows on
    WaylandGone,  // only a Wayland display, where no compositor listens
};

// What the environment says about the session.
struct Session {
    bool platform_chosen;  // -platform or QT_QPA_PLATFORM
    bool x_display;        // DISPLAY
    bool wayland_display;  // WAYLAND_DISPLAY
    bool wayland_session;  // XDG_SESSION_TYPE=wayland
    bool wayland_listening = true;  // a compositor answers at WAYLAND_DISPLAY
};

WindowSystem ChooseWindowSystem(const Session &session);

// The same for this process's environment, where there is more than one
// window system; elsewhere always AsChosen.
WindowSystem ChooseWindowSystem(bool platform_chosen);
