// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QRect>
#include <QtGlobal>
#include <functional>
#include <optional>

#include "platform/window_system.h"

class QObject;
class QWidget;

// What the system's window system can tell and do for the program's windows
// beyond what Qt does.
class PlatformWindows {
public:
    virtual ~PlatformWindows() = default;

    // Where a top-level window's inside is on the screen now, and its size;
    // asked of the window system itself where Qt's idea of it lags behind.
    virtual QRect InsideOnScreen(const QWidget *window) = 0;
    // How far the window manager's frame reaches beyond the window's inside
    // on each side now. None for a bare window.
    virtual QMargins FrameExtents(const QWidget *window) = 0;
    // Calls `destroyed` when another client destroys the window, which Qt
    // itself does not notice.
    virtual void WatchForDestruction(QWidget *window, std::function<void()> destroyed) = 0;
    // Calls `lost` when the connection to the display breaks and Qt is about
    // to end the process: the exit's last chance. It must not call the
    // display. Until `owner` goes.
    virtual void OnDisplayLost(QObject *owner, std::function<void()> lost) = 0;
    // Whether a window owned by another is hidden with its owner (then the
    // ticker stands on its own).
    virtual bool OwnedWindowsHideWithOwner() = 0;
    // Lets the process `pid` take the foreground, which this one was given.
    virtual void AllowForeground(qint64 pid) = 0;

    // Before Qt starts: the session's displays; nothing where there is but
    // one window system.
    virtual std::optional<DisplayNames> Displays() = 0;
    // Whether WAYLAND_DISPLAY names a compositor that listens.
    virtual WaylandSocket WaylandDisplay() = 0;
};

// The one in use: the system's, unless a test stands another in.
PlatformWindows &TheWindows();
