// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ticker/marquee.h"

#include <algorithm>
#include <utility>

#include "ticker_build_config.h"

int PixelsPerSecond(int scroll_step)
{
    return scroll_step * TICKER_TICKS_PER_SECOND;
}

Marquee::Marquee(int step, TickerText first_text)
    : speed(PixelsPerSecond(step)), text(first_text), text_var(std::move(first_text))
{
}

TextBox Marquee::BoxAt(QPointF at, QSize text_size)
{
    const int top = int(at.y()) - text_size.height() / 2;
    return {at.x(), top, at.x() + text_size.width(), top + text_size.height()};
}

QPointF Marquee::AnchorAt(Clock::time_point now) const
{
    if (!placed)
        return anchor;
    if (held)
        return {start_x, anchor.y()};
    // Nanoseconds as a double stay exact for months; the start moves at
    // every wrap anyway.
    const double elapsed = std::chrono::duration<double>(now - since).count();
    return {start_x - Speed() * std::max(elapsed, 0.0), anchor.y()};
}

Marquee::Step Marquee::Frame(QSize text_size, QSize canvas, Clock::time_point now)
{
    const QPointF to = AnchorAt(now);
    const TextBox box = BoxAt(to, text_size);
    const bool passed_out = box.x2 < 0;
    if (passed_out || box.y1 < 0) {
        anchor = QPointF(canvas.width(), canvas.height() / 2);
        since = now;
        start_x = anchor.x();
        placed = true;
        if (!passed_out)
            return Step::Placed;
        // The way the old text went past the edge the new one has come in, so
        // a wrap loses no time; after a stall of more than a strip it starts
        // at the edge.
        if (-box.x2 <= canvas.width()) {
            anchor.rx() += box.x2;
            start_x = anchor.x();
        }
        text = text_var;
        return Step::Wrapped;
    }
    anchor = to;
    return Step::Moved;
}

void Marquee::Hold(Clock::time_point now)
{
    if (held)
        return;
    start_x = AnchorAt(now).x();
    held = true;
}

void Marquee::Go(Clock::time_point now)
{
    if (!held)
        return;
    held = false;
    since = now;
}
