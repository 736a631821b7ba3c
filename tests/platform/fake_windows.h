// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <atomic>
#include <functional>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_windows.h"

// The window system, faked while it lives: it notes what the program asks,
// takes what it would run when the display is lost, and names the session's
// displays as the test sets them.
class FakeWindows : public StandingIn<PlatformWindows> {
public:
    std::atomic<int> inside_asked{0};
    std::function<void()> display_lost;
    std::vector<qint64> foreground_allowed;
    QMargins frame;
    // The session's displays, and what WAYLAND_DISPLAY leads to.
    std::optional<DisplayNames> displays;
    WaylandSocket wayland = WaylandSocket::Unset;
    bool wayland_asked = false;

    QRect InsideOnScreen(const QWidget *window) override
    {
        ++inside_asked;
        return window->geometry();
    }
    QMargins FrameExtents(const QWidget *) override { return frame; }
    void WatchForDestruction(QWidget *, std::function<void()>) override {}
    void OnDisplayLost(QObject *, std::function<void()> lost) override { display_lost = std::move(lost); }
    bool OwnedWindowsHideWithOwner() override { return false; }
    void AllowForeground(qint64 pid) override { foreground_allowed.push_back(pid); }
    std::optional<DisplayNames> Displays() override { return displays; }
    WaylandSocket WaylandDisplay() override
    {
        wayland_asked = true;
        return wayland;
    }
};
