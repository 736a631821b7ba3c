// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <vector>

#include "app/placement.h"

// Keeps one top-level window where the host can reach it, whatever screens
// are plugged in, and tells where the host has it (see WindowPlace).
class PlacedWindow : public QObject {
public:
    // Where a window stored at a place is shown, on the screens there are now.
    using Rule = std::function<QRect(const QRect &stored)>;
    // `stored` is the file's place and size; `rule` where that puts the
    // window; `settle` how long the window's geometry must stay still after
    // the program placed it before changes count as the host's (the window
    // manager frames and shifts it first).
    PlacedWindow(QWidget *window, const QRect &stored, Rule rule, std::chrono::milliseconds settle);

    // Where the window is to be shown, on the screens there are now.
    QRect Target() const;
    // The screens are changing: what moves the window until it is still again
    // is the window manager's doing (it may pull windows off a screen that
    // went), not the host's.
    void ScreensChanging();
    // Puts the window on the screens there are now: back to its stored place
    // when that can be reached again, or rescued when it cannot.
    void FollowScreens();
    // The same, unless `stays` says of the place the program last asked for
    // and the stored one that it is to stay where it is.
    void FollowScreens(const std::function<bool(const QRect &asked, const QRect &stored)> &stays);
    // The place and size to store now.
    QRect Current() const;
    // Called when the host has moved or resized the window.
    void OnHostChange(std::function<void()> handler) { on_host_change = std::move(handler); }
    // Called once the window has settled where the program put it.
    void OnSettled(std::function<void()> handler) { on_settled = std::move(handler); }
    // Without a window manager (tests): nothing but the program and the host
    // moves the window, so its geometry counts from the moment it is shown.
    void SettleNow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void StartSettling();
    // Where the window's inside is now, as the window system says; kept.
    QRect LookAtInside();

    QPointer<QWidget> window;
    Rule rule;
    std::chrono::milliseconds settle;
    WindowPlace place;
    QRect inside;  // as last looked at
    QTimer settle_timer;
    bool shown = false;
    std::function<void()> on_host_change;
    std::function<void()> on_settled;
};

// Follows screens coming and going (a projector unplugged or plugged back)
// for the placed windows, which must outlive it.
class ScreensWatch : public QObject {
public:
    explicit ScreensWatch(std::vector<PlacedWindow *> windows, QObject *parent = nullptr);

private:
    void Changing();

    std::vector<PlacedWindow *> windows;
    QTimer still;
};

// The screens' rectangles now, and the primary screen's available area.
std::vector<QRect> ScreenRects();
QRect PrimaryArea();
