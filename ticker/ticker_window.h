// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRegion>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>

#include "ticker/frame_clock.h"
#include "ticker/marquee.h"
#include "ticker/text_strip.h"

// The ticker's drawing surface: black, with the marquee text in white.
class TickerCanvas : public QWidget {
public:
    TickerCanvas(QWidget *parent, QSize size, const QFont &face);

    // The text, its entries shown in their order five blanks apart.
    void SetText(const TickerText &text);
    // The text becomes `text`, which differs from it from entry `first` on,
    // if nothing from there on is laid out yet: nothing on the strip moves.
    bool ReplaceFrom(qsizetype first, const TickerText &text);
    // About how far right of the text's left edge its entry `first` of
    // `entries` starts: at the face's fixed pitch.
    qreal StartOf(const QStringList &entries, qsizetype first) const;
    // Moves the text's anchor (middle of its left edge), which may fall
    // between pixels, and marks what changed for repainting.
    void SetAnchor(QPointF anchor);
    // Paints what has changed at once, rather than when the event loop gets
    // to it: the frame is then on its way before the next one is asked for.
    // Returns whether there was anything to paint.
    bool PaintNow();
    // Lays the text out at least as far as the canvas shows it with its
    // anchor at `x`.
    void LayOutFor(qreal x);
    // The text's size as far as it is laid out: at least up to the canvas's
    // right edge, so a text is never taken to have passed out before it has.
    QSize TextSize() const { return strip->Size(); }
    // The whole text's width: exact once it is all laid out, until then the
    // rest estimated at the face's fixed pitch.
    int TextWidth() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF TextRect() const;

    QFont font;
    std::unique_ptr<TextStrip> strip;
    qsizetype length = 0;
    QPointF anchor{0, -2000};
    QRegion dirty;
};

// The always-on-top strip the audience sees, `cw`. It owns its canvas and the
// marquee and, once started, shows one frame for each the display shows.
class TickerWindow : public QWidget {
public:
    // Without a frame the window is a bare rectangle that the window manager
    // does not touch.
    TickerWindow(QWidget *owner, QRect geometry, bool framed, int scroll_step);

    // The message taken at the next wrap; the followed list comes after it.
    void SetPending(const TickerText &message);
    // The followed list, shown after the message: on the strip the next time
    // it comes into view, in this pass when the strip has not reached it yet.
    // How long until it shows; for no list, how long until the list that was
    // on the strip has left it.
    std::chrono::milliseconds SetList(const QStringList &entries);
    // A text of one entry.
    void SetPending(const QString &text) { SetPending(TickerText(text)); }
    // The pending text's line.
    const QString &text_var() const { return marquee.Pending().Line(); }
    const Marquee &Item() const { return marquee; }

    const int font_size;
    TickerCanvas *const canvas;

    // One frame: the text where the time puts it at `at`, painted; asks for
    // the next frame. What the frame clock calls each beat.
    void BackgroundTask(Marquee::Clock::time_point at = Marquee::Clock::now());
    // The text where it must be at `now`, marked for painting.
    void ShowFrame(Marquee::Clock::time_point now);
    const FrameClock &Frames() const { return frames; }
    // How long until the pending text comes in, when the text now on the
    // ticker has passed out at the left.
    std::chrono::milliseconds TimeToPending() const;
    // Called each time the ticker has taken the pending text.
    void OnWrap(std::function<void()> handler) { on_wrap = std::move(handler); }
    // Shown again if it was minimised, and raised: what a second start in the
    // same folder asks of the running copy. A strip the host hid stays hidden.
    void ComeBack();

    // Paused, the text stands still where it is shown and no frame is asked
    // for; resumed, it goes on from there at its speed.
    void SetPaused(bool paused);
    // Hidden, the strip is off the screen and stands still as paused; shown
    // again, it is back where it was, as large.
    void SetHidden(bool hidden);
    bool Paused() const { return paused; }
    bool Hidden() const { return hidden; }

protected:
    void closeEvent(QCloseEvent *event) override;
    // Minimised anyway (another program asked): it comes straight back; and
    // maximised or full screen, it is a strip again at once.
    void changeEvent(QEvent *event) override;

private:
    bool CloseTicker() { return false; }
    // The message's and the list's entries as one text; `list_from` where
    // the list begins in it.
    TickerText WithList(const QStringList &message, qsizetype &list_from) const;
    // The marquee's text on the canvas, and as the window's accessible description.
    void ShowText(const TickerText &text);
    // Holds the text while paused or hidden, or sets it going again.
    void HoldOrGo();

    const int pixels_per_second;
    std::function<void()> on_wrap;
    Marquee marquee;
    // The message's entries, without the list, and the list; where the list
    // begins in the pending text and in the one on the strip (below 0: the
    // banner's pass, which has none).
    QStringList pending_message;
    QStringList list;
    qsizetype pending_list_from = -1;
    qsizetype shown_list_from = -1;
    FrameClock frames;
    bool paused = false;
    bool hidden = false;
    // The time of the frame last shown: a pause holds the text there.
    Marquee::Clock::time_point shown_at{};
};

// Six points per whole 10 px of ticker height: a 40 px and a 45 px
// ticker both get 24 points; below 10 px, 0 (the default size).
constexpr int FontSizeFor(int height) { return height / 10 * 6; }
