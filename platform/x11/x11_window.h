// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QRect>
#include <functional>

#include "platform/window_system.h"

class QObject;
class QWidget;

// What only the X server can tell about the program's windows; on another
// Qt platform of the same system, what Qt knows.

// Where a top-level window's inside is on the screen now, and its size. On
// X11 the position is asked of the X server itself: Qt's own idea of it
// lags behind window managers that frame a window without telling it (icewm
// and the ticker), and a stale position taken for the host's move would
// shift the window at every restart. Elsewhere, Qt's geometry.
QRect InsideOnScreen(const QWidget *window);

// How far the window manager's frame reaches beyond the window's inside on
// each side now: on X11 as the window manager itself says
// (_NET_FRAME_EXTENTS), elsewhere as Qt knows it. None for a bare window.
QMargins FrameExtents(const QWidget *window);

// Calls `destroyed` when another X client destroys `window`'s X window (as
// `xdotool windowclose` does), which Qt itself does not notice. Nothing
// elsewhere.
void WatchForDestruction(QWidget *window, std::function<void()> destroyed);

// Calls `lost` when the X connection breaks (the server died, or another
// client killed this one, as `xkill` does): Qt's X11 platform then ends the
// process with status 1 at once, and `lost` runs on the way out, as that
// exit's last chance. It must not call the display. Until `owner` goes;
// nothing elsewhere.
void OnDisplayLost(QObject *owner, std::function<void()> lost);
