// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which window system the programs ask Qt for, and which one they then run
// on: decided here and nowhere else. A Wayland client can neither place its
// windows nor keep one above the others, and those are the two things the
// ticker exists for: in a Wayland session it runs on XWayland.

enum class WindowSystem {
    AsChosen,  // what the command line, QT_QPA_PLATFORM or Qt's default says
    XWayland,  // the xcb platform, on the session's X display
    None,      // no display at all: nothing to show the windows on
    WaylandGone,  // only a Wayland display, where no compositor listens
};

// What a Wayland display name leads to.
enum class WaylandSocket { Unset, Listening, Stale };

// The session's displays as the environment names them.
struct DisplayNames {
    bool x_display;        // DISPLAY
    bool wayland_display;  // WAYLAND_DISPLAY
    bool wayland_session;  // XDG_SESSION_TYPE=wayland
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
// window system (TheWindows().Displays()); elsewhere always AsChosen.
WindowSystem ChooseWindowSystem(bool platform_chosen);

// Once Qt runs: the window system it is on.
enum class RunningOn { X11, Wayland, Other };
RunningOn WindowSystemInUse();

inline bool OnX11()
{
    return WindowSystemInUse() == RunningOn::X11;
}
