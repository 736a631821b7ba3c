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

void TickerCanvas::SetText(const TickerText &text)
{
    // Nothing laid out yet: the text starts at the right edge, and each tick
    // lays out what comes into view, so a wrap costs the same for any length.
    strip = std::make_unique<TextStrip>(font, text.Entries(), 0);
    length = text.Line().size();
    dirty = rect();
    update();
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
      frames(this, [this](FrameClock::Clock::time_point at) { Frame(at); })
{
    setWindowTitle(QStringLiteral("Video Ticker"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    ShowText(marquee.Text());
    resize(geometry.size());
    move(geometry.topLeft());
}

void TickerWindow::ShowFrame(Marquee::Clock::time_point now)
{
    // Laid out as far as the text will be by then, so that a long jump after
    // a stall never takes a text for gone that is still on the strip.
    canvas->LayOutFor(marquee.AnchorAt(now).x());
    if (marquee.Frame(canvas->TextSize(), canvas->size(), now) == Marquee::Step::Wrapped) {
        ShowText(marquee.Text());
        if (on_wrap)
            on_wrap();
    }
    canvas->SetAnchor(marquee.Anchor());
}

void TickerWindow::Frame(Marquee::Clock::time_point at)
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
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
}
