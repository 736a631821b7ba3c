#include "ticker/ticker_window.h"

#include <QCloseEvent>
#include <QPainter>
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

void TickerCanvas::SetText(const QStringList &entries)
{
    // Nothing laid out yet: the text starts at the right edge, and each tick
    // lays out what comes into view, so a wrap costs the same for any length.
    strip = std::make_unique<TextStrip>(font, entries, 0);
    length = entries.empty() ? 0 : (entries.size() - 1) * EntryGap().size();
    for (const QString &entry : entries)
        length += entry.size();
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

void TickerCanvas::LayOutView()
{
    strip->LayOutTo(width() - anchor.x());
}

QRect TickerCanvas::TextRect() const
{
    const QSize size = strip->Size();
    return {QPoint(anchor.x(), anchor.y() - size.height() / 2), size};
}

void TickerCanvas::SetAnchor(QPoint to)
{
    if (to == anchor)
        return;
    const QRect before = TextRect();
    anchor = to;
    LayOutView();
    // Slack either side covers glyphs that overhang their advance.
    update((before | TextRect()).adjusted(-2, 0, 2, 0) & rect());
}

void TickerCanvas::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), canvas_background);
    painter.setPen(text_colour);
    LayOutView();
    const QRect text = TextRect();
    strip->Draw(painter, text.left(), text.top(), width());
}

TickerWindow::TickerWindow(QWidget *owner, QRect geometry, bool framed, int scroll_step)
    : QWidget(owner, TickerWindowFlags(framed)),
      font_size(FontSizeFor(geometry.height())),
      canvas(new TickerCanvas(this, geometry.size(), TickerFont(font_size))),
      pixels_per_second(100 * scroll_step),
      marquee(scroll_step, CreditBanner()),
      pending_entries{marquee.Pending()}
{
    setWindowTitle(QStringLiteral("Video Ticker"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    ShowText({marquee.Text()});
    resize(geometry.size());
    move(geometry.topLeft());

    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, &TickerWindow::BackgroundTask);
}

void TickerWindow::SetPending(const QStringList &entries)
{
    marquee.SetPending(entries.join(EntryGap()));
    pending_entries = entries;
}

void TickerWindow::BackgroundTask()
{
    const TextBox box = marquee.Box(canvas->TextSize());
    if (marquee.Tick(box, canvas->size()) == Marquee::Step::Wrapped) {
        ShowText(pending_entries);
        if (on_wrap)
            on_wrap();
    }
    canvas->SetAnchor(marquee.Anchor());
    timer.start(clock.NextDelay(TickClock::Clock::now()));
}

void TickerWindow::ShowText(const QStringList &entries)
{
    canvas->SetText(entries);
    // For screen readers the whole text, once per pass, not each step.
    setAccessibleDescription(marquee.Text());
}

std::chrono::milliseconds TickerWindow::TimeToPending() const
{
    const TextBox box = marquee.Box(QSize(canvas->TextWidth(), canvas->TextSize().height()));
    // Not yet placed: the whole text has the whole strip still to cross.
    const qint64 to_go = box.y1 < 0 ? qint64(canvas->width()) + (box.x2 - box.x1) + 1 : qint64(box.x2) + 1;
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
