// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QSize>
#include <QString>
#include <chrono>

#include "ticker/ticker_text.h"

// Bounding box of the marquee text in canvas pixels, right and bottom
// exclusive. Left and right are fractional: the text moves in sub-pixel steps.
struct TextBox {
    qreal x1;
    int y1;
    qreal x2;
    int y2;
};

// The speed of a program that moves its text `scroll_step` pixels every
// 10 ms, in pixels per second: the one place it is worked out.
int PixelsPerSecond(int scroll_step);

// The scrolling text as a state machine over its measured box: the view
// measures, the marquee decides. Its anchor is the middle of the text's left
// edge. Where the text is follows from the time alone, scroll_step pixels per
// 10 ms since it was placed, so a late frame shows the text where it must be
// by then and the speed never depends on how often the view asks.
class Marquee {
public:
    using Clock = std::chrono::steady_clock;
    enum class Step { Placed, Moved, Wrapped };

    Marquee(int step, TickerText first_text);

    // Box of a text of the given size at an anchor.
    static TextBox BoxAt(QPointF anchor, QSize text_size);
    TextBox Box(QSize text_size) const { return BoxAt(anchor, text_size); }

    // Where the anchor is at `now`, before Frame decides about a wrap: the
    // view lays the text out that far.
    QPointF AnchorAt(Clock::time_point now) const;

    // One frame at `now`, for a text of the given size: a text that has
    // passed out at the left wraps to the right edge and takes the pending
    // text, going on from there as if it had entered at the very moment the
    // old one left; one whose top is above the canvas (not yet placed on a
    // canvas of its real size) is placed there, text unchanged; anything else
    // moves to where the time puts it.
    Step Frame(QSize text_size, QSize canvas, Clock::time_point now);

    void SetPending(const TickerText &pending) { text_var = pending; }
    // The text on the strip, changed where the view has not shown it yet.
    void SetText(const TickerText &now) { text = now; }
    const TickerText &Pending() const { return text_var; }
    const TickerText &Text() const { return text; }
    QPointF Anchor() const { return anchor; }
    // Pixels per second.
    qreal Speed() const { return speed; }

    // Held still from `now` where the time puts it, until Go: frames meanwhile
    // leave the text where it is.
    void Hold(Clock::time_point now);
    // Moving again from `now`, from where it was held, at the same speed.
    void Go(Clock::time_point now);
    bool Held() const { return held; }

private:
    qreal speed;
    bool placed = false;
    bool held = false;
    QPointF anchor{0, -2000};
    // The anchor's x at `since`; the text has moved at Speed() from there.
    qreal start_x = 0;
    Clock::time_point since{};
    TickerText text;
    TickerText text_var;
};
