// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/placed_window.h"

#include "platform/platform_windows.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

std::vector<QRect> ScreenRects()
{
    std::vector<QRect> rects;
    for (const QScreen *screen : QGuiApplication::screens())
        rects.push_back(screen->geometry());
    return rects;
}

QRect PrimaryArea()
{
    const QScreen *primary = QGuiApplication::primaryScreen();
    return primary ? primary->availableGeometry() : QRect();
}

PlacedWindow::PlacedWindow(QWidget *placed, const QRect &stored, Rule placing, std::chrono::milliseconds quiet)
    : window(placed), rule(std::move(placing)), settle(quiet), place(stored), inside(placed->geometry())
{
    place.Ask(Target());
    settle_timer.setSingleShot(true);
    connect(&settle_timer, &QTimer::timeout, this, [this] {
        if (!window)
            return;
        place.Settled(LookAtInside());
        if (on_settled)
            on_settled();
    });
    window->installEventFilter(this);
}

QRect PlacedWindow::Target() const
{
    return rule(place.Stored());
}

QRect PlacedWindow::Current() const
{
    // As the window's last move or resize left it: asking the window system
    // each time would cost a round trip to it at every keystroke.
    return window ? place.Current(inside) : place.Stored();
}

void PlacedWindow::ScreensChanging()
{
    if (!window || !shown)
        return;
    place.Ask(place.Asked());
    StartSettling();
}

void PlacedWindow::FollowScreens()
{
    FollowScreens([](const QRect &, const QRect &) { return false; });
}

void PlacedWindow::FollowScreens(const std::function<bool(const QRect &asked, const QRect &stored)> &stays)
{
    if (!window || !shown)
        return;
    const QRect target = Target();
    if (target.topLeft() == place.Asked().topLeft() || stays(place.Asked(), place.Stored()))
        return;
    place.Ask(target);
    window->move(target.topLeft());
    StartSettling();
}

void PlacedWindow::SettleNow()
{
    shown = true;
    place.Settled(LookAtInside());
}

QRect PlacedWindow::LookAtInside()
{
    inside = TheWindows().InsideOnScreen(window);
    return inside;
}

void PlacedWindow::StartSettling()
{
    if (settle.count() == 0 && window)
        place.Settled(LookAtInside());
    else
        settle_timer.start(settle);
}

bool PlacedWindow::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (!shown && settle.count() > 0 && window->windowHandle())
            window->windowHandle()->installEventFilter(this);
        break;
    case QEvent::Expose:
        // On screen: the window manager has framed and placed it by now, or
        // is about to; its geometry counts once it has been still a while.
        if (!shown && window->windowHandle()->isExposed()) {
            LookAtInside();
            shown = true;
            StartSettling();
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (watched != window)
            break;  // the same move, as its QWindow saw it
        // The host's moves are taken as they happen, so that a window the
        // window manager moves later (a screen gone) does not lose them.
        if (place.IsSettled()) {
            // Hidden, it is nowhere the host put it: a window manager that
            // takes back its frame tells of a move nobody made.
            if (!window->isVisible())
                break;
            place.Keep(LookAtInside());
            if (on_host_change)
                on_host_change();
        } else {
            LookAtInside();
            if (shown && settle.count() > 0)
                settle_timer.start(settle);
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

ScreensWatch::ScreensWatch(std::vector<PlacedWindow *> placed, QObject *parent)
    : QObject(parent), windows(std::move(placed))
{
    // Several changes come at once; the windows follow when they are over.
    still.setSingleShot(true);
    still.setInterval(100);
    connect(&still, &QTimer::timeout, this, [this] {
        for (PlacedWindow *window : windows)
            window->FollowScreens();
    });
    const auto watch = [this](QScreen *screen) {
        connect(screen, &QScreen::geometryChanged, this, &ScreensWatch::Changing);
        connect(screen, &QScreen::availableGeometryChanged, this, &ScreensWatch::Changing);
    };
    for (QScreen *screen : QGuiApplication::screens())
        watch(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [this, watch](QScreen *screen) {
        watch(screen);
        Changing();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, &ScreensWatch::Changing);
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, &ScreensWatch::Changing);
}

void ScreensWatch::Changing()
{
    for (PlacedWindow *window : windows)
        window->ScreensChanging();
    still.start();
}
