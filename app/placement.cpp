// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/placement.h"

#include <algorithm>

namespace {

constexpr int grab_height = 20;
constexpr int grab_width = 100;

// The screen that shows most of `window`, or null if none shows any.
const QRect *MostOf(const QRect &window, const std::vector<QRect> &screens)
{
    const QRect *on = nullptr;
    qint64 most = 0;
    for (const QRect &screen : screens) {
        const QRect shown = window & screen;
        const qint64 area = shown.isEmpty() ? 0 : qint64(shown.width()) * shown.height();
        if (area > most)
            most = area, on = &screen;
    }
    return on;
}

// The screen a window is on: by its top edge, which stays where it is
// whatever its height.
const QRect *ScreenOf(const QRect &window, const std::vector<QRect> &screens)
{
    const QRect *by_edge = MostOf(QRect(window.topLeft(), QSize(window.width(), 1)), screens);
    return by_edge ? by_edge : MostOf(window, screens);
}

// All screens together, or the primary screen's area when there are none.
QRect DesktopOf(const std::vector<QRect> &screens, const QRect &primary)
{
    QRect desktop;
    for (const QRect &screen : screens)
        desktop |= screen;
    return desktop.isEmpty() ? primary : desktop;
}

}  // namespace

bool Reachable(const QRect &window, const std::vector<QRect> &screens)
{
    const QRect top(window.x(), window.y(), window.width(), std::min(grab_height, window.height()));
    const int needed = std::min(grab_width, window.width());
    return std::any_of(screens.begin(), screens.end(), [&](const QRect &screen) {
        const QRect piece = top & screen;
        return !piece.isEmpty() && piece.width() >= needed;
    });
}

QRect PlaceOnScreens(const QRect &stored, const std::vector<QRect> &screens, const QRect &primary,
                     Rescue rescue)
{
    if (Reachable(stored, screens) || primary.isEmpty())
        return stored;
    QRect placed(QPoint(), stored.size());
    if (rescue == Rescue::TopLeft) {
        placed.moveTopLeft(primary.topLeft());
    } else {
        // Centred, but never with the title bar above or left of the screen.
        placed.moveCenter(primary.center());
        placed.moveTopLeft(QPoint(std::max(placed.x(), primary.x()), std::max(placed.y(), primary.y())));
    }
    return placed;
}

QSize StripBound(const QRect &ticker, const std::vector<QRect> &screens, const QRect &primary)
{
    const QRect desktop = DesktopOf(screens, primary);
    const QRect *on = ScreenOf(ticker, screens);
    const QRect &screen = on ? *on : primary;
    if (screen.isEmpty())
        return {far_off, far_off};
    return {std::max(desktop.width(), 1), std::max(screen.height() / 2, 1)};
}

QRect AsStrip(const QRect &ticker, const std::vector<QRect> &screens, const QRect &primary)
{
    return {ticker.topLeft(), ticker.size().boundedTo(StripBound(ticker, screens, primary))};
}

QRect PlaceStrip(const QRect &stored, const std::vector<QRect> &screens, const QRect &primary)
{
    // Judged as it will be shown: a strip wider than tonight's desktop that
    // reaches a screen only with the part cut off is not on it.
    const QRect desktop = DesktopOf(screens, primary);
    QRect cut = stored;
    if (!desktop.isEmpty())
        cut.setWidth(std::min(stored.width(), desktop.width()));
    return AsStrip(PlaceOnScreens(cut, screens, primary, Rescue::TopLeft), screens, primary);
}

QRect ClearOf(const QRect &window, const QRect &ticker, const std::vector<QRect> &screens)
{
    if (!window.intersects(ticker))
        return window;
    // The screen it is on first: the host looks for it there.
    std::vector<QRect> order(screens);
    if (const QRect *on = ScreenOf(window, screens))
        std::stable_partition(order.begin(), order.end(), [on](const QRect &screen) { return screen == *on; });
    for (const QRect &screen : order) {
        if (window.width() > screen.width())
            continue;
        // Below the ticker, above it, or at the top of a screen it is not on.
        for (const int y : {ticker.bottom() + 1, ticker.top() - window.height(), screen.top()}) {
            const int x = std::clamp(window.x(), screen.left(), screen.right() + 1 - window.width());
            const QRect moved(QPoint(x, y), window.size());
            if (screen.contains(moved) && !moved.intersects(ticker))
                return moved;
        }
    }
    return window;
}

namespace {

QMargins FrameOr(const QMargins &frame)
{
    return frame.isNull() ? QMargins(0, assumed_title_bar, 0, 0) : frame;
}

}  // namespace

bool HidesControls(const QRect &window, const QMargins &frame, const QRect &buttons, const QRect &ticker)
{
    const QMargins edges = FrameOr(frame);
    const QRect title(window.topLeft(), QSize(window.width() + edges.left() + edges.right(), edges.top()));
    const QRect row = buttons.translated(window.topLeft() + QPoint(edges.left(), edges.top()));
    // The rest of it the host can do without for a while: the ticker's
    // place is theirs too.
    return title.intersects(ticker) || row.intersects(ticker);
}

QRect ClearOfTicker(const QRect &wanted, const QMargins &frame, const QRect &buttons, const QRect &ticker,
                    const QRect &reach, const std::vector<QRect> &screens)
{
    if (!HidesControls(wanted, frame, buttons, ticker))
        return wanted;
    const QRect outer(wanted.topLeft(), wanted.size().grownBy(FrameOr(frame)));
    return {ClearOf(outer, reach, screens).topLeft(), wanted.size()};
}

bool StaysWhereMoved(const QRect &asked, const QRect &wanted, const QMargins &frame, const QRect &buttons,
                     const QRect &ticker)
{
    return asked.topLeft() != wanted.topLeft() && HidesControls(wanted, frame, buttons, ticker)
        && !HidesControls(asked, frame, buttons, ticker);
}

void WindowPlace::Ask(const QRect &where)
{
    asked = where;
    settled = false;
    host_moved = false;
}

void WindowPlace::Settled(const QRect &inside)
{
    reference = inside;
    settled = true;
}

QRect WindowPlace::Current(const QRect &inside) const
{
    if (!settled || (inside == reference && !host_moved))
        return stored;
    // The window manager may have made it larger than asked: what the host
    // left untouched stays as asked.
    const QSize size = inside.size() == reference.size() ? asked.size() : inside.size();
    const QPoint place = asked.topLeft() + (inside.topLeft() - reference.topLeft());
    return {QPoint(std::clamp(place.x(), -far_off, far_off), std::clamp(place.y(), -far_off, far_off)),
            QSize(std::clamp(size.width(), 1, far_off), std::clamp(size.height(), 1, far_off))};
}

void WindowPlace::Keep(const QRect &inside)
{
    stored = Current(inside);
    if (settled && inside != reference)
        host_moved = true;
}
