// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ticker/ticker_window.h"

#include <QCloseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>

#include "ticker/text_prep.h"
#include "ticker/wrap_time.h"
#include "ticker/window_flags.h"

namespace {
const QColor canvas_background(Qt::black);
const QColor text_colour(Qt::white);
}  // namespace

TickerCanvas::TickerCanvas(QWidget *parent, QSize size, const QFont &face)
    : QWidget(parent), font(face)
{
    // Fixed at its start-up size: resizing the framed window does not stretch it.
    setFixedSize(size);
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetText({});
}

namespace {

// Characters in the line of `entries`' first `count`, with the gaps between
// and after them.
qsizetype LengthOf(const QStringList &entries, qsizetype count)
{
    qsizetype length = count * EntryGap().size();
    for (qsizetype i = 0; i < count; ++i)
        length += entries.at(i).size();
    return length;
}

}  // namespace

void TickerCanvas::SetText(const TickerText &text)
{
    // Nothing laid out yet: the text starts at the right edge, and each tick
    // lays out what comes into view, so a wrap costs the same for any length.
    strip = std::make_unique<TextStrip>(font, text.Entries(), 0);
    length = text.Line().size();
    dirty = rect();
    update();
}

bool TickerCanvas::ReplaceFrom(qsizetype first, const TickerText &text)
{
    if (!strip->ReplaceFrom(first, text.Entries().mid(first)))
        return false;
    length = text.Line().size();
    return true;
}

qreal TickerCanvas::StartOf(const QStringList &entries, qsizetype first) const
{
    return QFontMetricsF(font).horizontalAdvance(u'M') * qreal(LengthOf(entries, first));
}

int TickerCanvas::TextWidth() const
{
    const int laid_out = strip->Size().width();
    if (strip->Complete())
        return laid_out;
    const qreal pitch = QFontMetricsF(font).horizontalAdvance(u'M');
    return int(std::clamp<qreal>(std::ceil(pitch * qreal(length)), laid_out, std::numeric_limits<int>::max()));
}

void TickerCanvas::LayOutFor(qreal x)
{
    strip->LayOutTo(width() - x);
}

QRectF TickerCanvas::TextRect() const
{
    const QSize size = strip->Size();
    return {QPointF(anchor.x(), int(anchor.y()) - size.height() / 2), QSizeF(size)};
}

void TickerCanvas::SetAnchor(QPointF to)
{
    if (to == anchor)
        return;
    const QRectF before = TextRect();
    anchor = to;
    LayOutFor(anchor.x());
    // Slack either side covers glyphs that overhang their advance.
    const QRect changed = (before | TextRect()).toAlignedRect().adjusted(-2, 0, 2, 0) & rect();
    dirty += changed;
    update(changed);
}

bool TickerCanvas::PaintNow()
{
    if (dirty.isEmpty())
        return false;
    repaint(dirty);
    return true;
}

void TickerCanvas::paintEvent(QPaintEvent *event)
{
    dirty -= event->region();
    QPainter painter(this);
    painter.fillRect(event->rect(), canvas_background);
    painter.setPen(text_colour);
    LayOutFor(anchor.x());
    const QRectF text = TextRect();
    strip->Draw(painter, text.left(), text.top(), width());
}

TickerWindow::TickerWindow(QWidget *owner, QRect geometry, bool framed, int scroll_step)
    : QWidget(owner, TickerWindowFlags(framed)),
      font_size(FontSizeFor(geometry.height())),
      canvas(new TickerCanvas(this, geometry.size(), TickerFont(font_size))),
      pixels_per_second(PixelsPerSecond(scroll_step)),
      marquee(scroll_step, CreditBanner()),
      pending_message{marquee.Pending().Entries()},
      frames(this, [this](FrameClock::Clock::time_point at) { BackgroundTask(at); })
{
    setWindowTitle(QStringLiteral("Video Ticker"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    ShowText(marquee.Text());
    resize(geometry.size());
    move(geometry.topLeft());
}

TickerText TickerWindow::WithList(const QStringList &message, qsizetype &list_from) const
{
    // An empty message leaves the strip to the list alone.
    const bool blank = message.isEmpty() || (message.size() == 1 && message.front().isEmpty());
    list_from = blank ? 0 : message.size();
    const QStringList entries = message.mid(0, list_from) + list;
    return entries.isEmpty() ? TickerText(message) : TickerText(entries);
}

void TickerWindow::SetPending(const TickerText &message)
{
    pending_message = message.Entries();
    marquee.SetPending(WithList(pending_message, pending_list_from));
}

std::chrono::milliseconds TickerWindow::SetList(const QStringList &entries)
{
    list = entries;
    SetPending(TickerText(pending_message));
    if (shown_list_from >= 0) {
        qsizetype from = 0;
        const TickerText now = WithList(marquee.Text().Entries().mid(0, shown_list_from), from);
        if (from == shown_list_from && canvas->ReplaceFrom(from, now)) {
            marquee.SetText(now);
            setAccessibleDescription(now.Line());
            // Gone before it came.
            if (list.isEmpty())
                return std::chrono::milliseconds(0);
            // Its left edge has yet to reach the strip's right edge.
            const qreal start = marquee.Anchor().x() + canvas->StartOf(now.Entries(), from) - canvas->width();
            return TimeToWrap(qint64(std::ceil(std::max<qreal>(start, 0))), pixels_per_second);
        }
    }
    // Gone with the text on the strip, or never there.
    if (list.isEmpty())
        return shown_list_from >= 0 ? TimeToPending() : std::chrono::milliseconds(0);
    // After the message of the next pass.
    return TimeToPending() + TimeToWrap(qint64(std::ceil(canvas->StartOf(marquee.Pending().Entries(), pending_list_from))),
                                        pixels_per_second);
}

void TickerWindow::ShowFrame(Marquee::Clock::time_point now)
{
    shown_at = now;
    // Laid out as far as the text will be by then, so that a long jump after
    // a stall never takes a text for gone that is still on the strip.
    canvas->LayOutFor(marquee.AnchorAt(now).x());
    if (marquee.Frame(canvas->TextSize(), canvas->size(), now) == Marquee::Step::Wrapped) {
        shown_list_from = pending_list_from;
        ShowText(marquee.Text());
        if (on_wrap)
            on_wrap();
    }
    canvas->SetAnchor(marquee.Anchor());
}

void TickerWindow::BackgroundTask(Marquee::Clock::time_point at)
{
    ShowFrame(at);
    frames.Next(canvas->PaintNow());
}

void TickerWindow::ShowText(const TickerText &text)
{
    canvas->SetText(text);
    // For screen readers the whole text, once per pass, not each step.
    setAccessibleDescription(text.Line());
}

std::chrono::milliseconds TickerWindow::TimeToPending() const
{
    const TextBox box = marquee.Box(QSize(canvas->TextWidth(), canvas->TextSize().height()));
    // Not yet placed: the whole text has the whole strip still to cross.
    const qint64 to_go = box.y1 < 0 ? qint64(canvas->width()) + qint64(box.x2 - box.x1) + 1
                                    : qint64(std::ceil(box.x2)) + 1;
    return TimeToWrap(to_go, pixels_per_second);
}

void TickerWindow::closeEvent(QCloseEvent *event)
{
    // Only closing the configuration window ends the program.
    if (!CloseTicker())
        event->ignore();
}

void TickerWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    if (isMinimized())
        QTimer::singleShot(0, this, &TickerWindow::ComeBack);
    // A strip over the video, never a black screen that takes every click.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        QTimer::singleShot(0, this, [this] {
            setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        });
}

void TickerWindow::ComeBack()
{
    if (hidden)
        return;
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
}

void TickerWindow::SetPaused(bool on)
{
    paused = on;
    HoldOrGo();
}

void TickerWindow::SetHidden(bool on)
{
    if (on == hidden)
        return;
    hidden = on;
    if (hidden) {
        hide();
    } else {
        show();
        raise();
    }
    HoldOrGo();
}

void TickerWindow::HoldOrGo()
{
    if (paused || hidden) {
        if (marquee.Held())
            return;
        // Where the last frame showed it, so that not a pixel moves.
        marquee.Hold(shown_at);
        frames.Stop();
        return;
    }
    if (!marquee.Held())
        return;
    const auto now = Marquee::Clock::now();
    marquee.Go(now);
    BackgroundTask(now);
}
