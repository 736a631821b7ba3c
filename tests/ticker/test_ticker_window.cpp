// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <gtest/gtest.h>

#include "folder_helpers.h"

#include "ticker/text_prep.h"
#include "ticker/text_strip.h"
#include "ticker/ticker_window.h"

namespace {

// Columns of the image that hold any light pixel.
int LitColumns(const QImage &image)
{
    int lit = 0;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qGray(image.pixel(x, y)) > 128) {
                ++lit;
                break;
            }
        }
    }
    return lit;
}

QImage Render(const TextStrip &strip, int left, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    strip.Draw(painter, left, 0, size.width());
    return image;
}

TEST(TickerFont, FitsTheDefaultStripAndFollowsTheHeight)
{
    const struct {
        int height, points;
    } cases[] = {{40, 24}, {45, 24}, {80, 48}, {19, 6}, {9, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(FontSizeFor(c.height), c.points) << c.height;

    const QFont font = TickerFont(24);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(QFontInfo(font).fixedPitch()) << QFontInfo(font).family().toStdString();
    // Centred on a 40 px canvas, the text's top must not be above it, or the
    // ticker would place it again on every tick and never show it.
    const TextStrip strip(font, "Gg|");
    EXPECT_LE(strip.Size().height(), 40) << QFontInfo(font).family().toStdString();
    EXPECT_EQ(TickerFont(0).pointSize(), QFont().pointSize());
}

TEST(TextStrip, DrawsMarkupAsPlainText)
{
    const QFont font = TickerFont(12);
    const TextStrip markup(font, "<b>x</b>");
    const TextStrip letter(font, "x");
    EXPECT_GT(markup.Size().width(), 7 * letter.Size().width());
    const QSize view(markup.Size().width() + 10, markup.Size().height());
    EXPECT_GT(LitColumns(Render(markup, 0, view)), 4 * LitColumns(Render(letter, 0, view)));
}

TEST(TickerWindow, ScrollsTheBannerFirstThenTheAppliedText)
{
    using namespace std::chrono_literals;
    QWidget owner;
    TickerWindow cw(&owner, QRect(10, 10, 400, 40), true, 2);
    cw.SetPending("next");
    EXPECT_EQ(cw.accessibleDescription(), cw.Item().Text().Line()) << "the banner";
    auto now = Marquee::Clock::now();
    cw.ShowFrame(now);
    EXPECT_EQ(cw.Item().Anchor(), QPointF(400, 20));
    cw.ShowFrame(now += 10ms);
    EXPECT_EQ(cw.Item().Anchor(), QPointF(398, 20));
    while (cw.Item().Text().Line() != "next")
        cw.ShowFrame(now += 10ms);
    // It came in as far as the banner went past the edge in that frame.
    EXPECT_GT(cw.Item().Anchor().x(), 398);
    EXPECT_LE(cw.Item().Anchor().x(), 400);
    EXPECT_EQ(cw.canvas->TextSize().width(), QFontMetrics(TickerFont(24)).horizontalAdvance("next"));
    // For screen readers: the whole text now on the ticker.
    EXPECT_EQ(cw.accessibleDescription(), "next");
}

TEST(TickerWindow, AChangedListShowsTheNextTimeItComesIntoViewAndNothingOnTheStripMoves)
{
    using namespace std::chrono_literals;
    QWidget owner;
    TickerWindow cw(&owner, QRect(0, 0, 400, 40), true, 2);
    cw.SetPending(QStringList{"Welcome all"});
    cw.SetList({"Now: Ann"});
    auto now = Marquee::Clock::now();
    cw.ShowFrame(now);
    while (cw.Item().Text().Line() == CreditBanner())
        cw.ShowFrame(now += 10ms);
    EXPECT_EQ(cw.Item().Text().Line(), "Welcome all     Now: Ann") << "after the host's text, five blanks apart";
    const auto shown = [&] { return cw.canvas->grab().toImage(); };
    // The host's text coming in: the list, some 230 px behind, is not on the
    // strip yet and changes in this pass, with nothing on the strip moved.
    for (int i = 0; i < 20; ++i)
        cw.ShowFrame(now += 10ms);
    const QImage before = shown();
    const auto wait = cw.SetList({"Now: Bob", "Next: Carol"});
    cw.ShowFrame(now);
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(cw.Item().Text().Line(), "Welcome all     Now: Bob     Next: Carol");
    EXPECT_EQ(cw.accessibleDescription(), cw.Item().Text().Line()) << "screen readers read the list too";
    const qreal list_at = cw.Item().Anchor().x() + QFontMetricsF(TickerFont(24)).horizontalAdvance("Welcome all     ");
    EXPECT_NEAR(wait.count(), (list_at - 400) * 5, 60) << "until its left edge comes in at 200 px/s";

    // Once the list is in view, a change waits for the next pass.
    while (cw.Item().Anchor().x() + cw.canvas->StartOf({"Welcome all"}, 1) > 380)
        cw.ShowFrame(now += 10ms);
    const QImage in_view = shown();
    const auto later = cw.SetList({"Now: Dave"});
    cw.ShowFrame(now);
    EXPECT_EQ(shown(), in_view);
    EXPECT_EQ(cw.Item().Text().Line(), "Welcome all     Now: Bob     Next: Carol");
    EXPECT_EQ(cw.text_var(), "Welcome all     Now: Dave");
    EXPECT_GT(later, cw.TimeToPending());
    const auto changed_at = now;
    while (cw.Item().Text().Line() != "Welcome all     Now: Dave"
           || cw.Item().Anchor().x() + cw.canvas->StartOf({"Welcome all"}, 1) > 400)
        cw.ShowFrame(now += 10ms);
    EXPECT_NEAR(std::chrono::duration_cast<std::chrono::milliseconds>(now - changed_at).count(), later.count(), 100)
        << "in view when said";
    // The host's Apply keeps the list after it; an empty message leaves the
    // strip to the list.
    cw.SetPending(QStringList{""});
    EXPECT_EQ(cw.text_var(), "Now: Dave");
    cw.SetPending(QStringList{"Hi"});
    EXPECT_EQ(cw.text_var(), "Hi     Now: Dave");
    cw.SetList({});
    EXPECT_EQ(cw.text_var(), "Hi");
    while (cw.Item().Text().Line() != "Hi")
        cw.ShowFrame(now += 10ms);
}

TEST(TextStrip, EntriesChangeOnlyWhereNothingOfThemNorOfTheEntryBeforeIsLaidOut)
{
    const QFont font = TickerFont(12);
    const qreal gap = QFontMetricsF(font).horizontalAdvance(EntryGap());
    const qreal host = QFontMetricsF(font).horizontalAdvance("Host");
    TextStrip strip(font, QStringList{"Host", "Ann"}, -1e6);
    EXPECT_TRUE(strip.ReplaceFrom(0, {"Host", "Ann"})) << "nothing laid out";
    strip.LayOutTo(1);  // "Host" with the gap after it
    EXPECT_FALSE(strip.ReplaceFrom(0, {"Hello"}));
    EXPECT_TRUE(strip.ReplaceFrom(1, {"Bob", "Carol"}));
    strip.LayOutTo(host + gap + 1);  // and "Bob"
    EXPECT_FALSE(strip.ReplaceFrom(1, {"Dave"}));
    EXPECT_TRUE(strip.ReplaceFrom(2, {"Dave"}));
    strip.LayOutTo(1e6);
    EXPECT_FALSE(strip.ReplaceFrom(2, {"Eve"}));
    EXPECT_FALSE(strip.ReplaceFrom(4, {"Eve"}));
    const TextStrip fresh(font, QStringList{"Host", "Bob", "Dave"});
    EXPECT_EQ(strip.Size(), fresh.Size());
    EXPECT_EQ(Render(strip, 0, fresh.Size()), Render(fresh, 0, fresh.Size()));
    // A line that ends without a gap takes no list once its end is laid out.
    TextStrip alone(font, QStringList{"Host"});
    EXPECT_FALSE(alone.ReplaceFrom(1, {"Ann"}));
}

TEST(TickerWindow, AFrameLateByMoreThanTheStripShowsTheTextWhereItMustBe)
{
    using namespace std::chrono_literals;
    QWidget owner;
    TickerWindow cw(&owner, QRect(0, 0, 400, 40), true, 2);
    const QString long_text(200, u'W');
    cw.SetPending(long_text);
    auto now = Marquee::Clock::now();
    cw.ShowFrame(now);
    while (cw.Item().Text().Line() != long_text)
        cw.ShowFrame(now += 16ms);
    const qreal entered = cw.Item().Anchor().x();
    // Ten seconds without a frame: 2000 px on, far beyond what the strip had
    // laid out, and the text (some 3800 px) is still there.
    cw.ShowFrame(now += 10s);
    EXPECT_EQ(cw.Item().Text().Line(), long_text);
    EXPECT_DOUBLE_EQ(cw.Item().Anchor().x(), entered - 2000);
    EXPECT_GT(cw.canvas->TextSize().width(), 2000 - 400);
}

// Counts the paints a widget gets.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

TEST(TickerWindow, PaintsOnlyWhatMovesAndNothingWhenNothingDoes)
{
    // Headless there is no display clock: the refresh-rate timer paces it.
    QWidget owner;
    TickerWindow cw(&owner, QRect(0, 0, 400, 40), false, 2);
    PaintCounter counter;
    cw.canvas->installEventFilter(&counter);
    cw.show();
    cw.BackgroundTask();
    const qreal start = cw.Item().Anchor().x();
    ASSERT_TRUE(SpinUntil([&] { return cw.Item().Anchor().x() < start - 20; }));
    EXPECT_EQ(cw.Frames().Kind(), FrameClock::Source::Timer);
    EXPECT_GT(counter.paints, 1);

    // A ticker that does not move (no step at all) goes on counting frames
    // but paints nothing once it is on screen: not while the moving one,
    // on the same beat, moves on by some twenty frames.
    TickerWindow still(&owner, QRect(0, 100, 400, 40), false, 0);
    PaintCounter shown;
    still.canvas->installEventFilter(&shown);
    still.show();
    still.BackgroundTask();
    ASSERT_TRUE(SpinUntil([&] { return shown.paints > 0; })) << "never painted at all";
    PaintCounter none;
    still.canvas->installEventFilter(&none);
    qreal moved = 0, last_x = cw.Item().Anchor().x();
    ASSERT_TRUE(SpinUntil([&] {
        const qreal x = cw.Item().Anchor().x();
        moved += std::max<qreal>(last_x - x, 0);  // not the jump back at a wrap
        last_x = x;
        return moved >= 60;
    }));
    EXPECT_EQ(none.paints, 0);
    EXPECT_EQ(still.Item().Anchor(), QPointF(400, 20));
}

TEST(TickerWindow, PausedOrHiddenItHoldsItsPixelsAndGoesOnFromThereAtItsSpeed)
{
    using namespace std::chrono_literals;
    QWidget owner;
    const QRect place(0, 0, 400, 40);
    // Another strip that runs on: its moves are the time that passes.
    TickerWindow witness(&owner, QRect(0, 100, 400, 40), false, 2);
    witness.show();
    witness.BackgroundTask();
    const auto witness_moves = [&](qreal px) {
        const qreal from = witness.Item().Anchor().x();
        return SpinUntil([&] { return witness.Item().Anchor().x() < from - px; });
    };
    struct Case {
        const char *what;
        std::function<void(TickerWindow &, bool)> set;
    };
    for (const Case &c : {Case{"paused", [](TickerWindow &w, bool on) { w.SetPaused(on); }},
                          Case{"hidden", [](TickerWindow &w, bool on) { w.SetHidden(on); }},
                          Case{"paused and hidden", [](TickerWindow &w, bool on) {
                                   w.SetPaused(on);
                                   w.SetHidden(on);
                               }}}) {
        SCOPED_TRACE(c.what);
        TickerWindow cw(&owner, place, false, 2);
        cw.show();
        cw.BackgroundTask();
        const qreal start = cw.Item().Anchor().x();
        ASSERT_TRUE(SpinUntil([&] { return cw.Item().Anchor().x() < start - 30; }));
        c.set(cw, true);
        const qreal held = cw.Item().Anchor().x();
        const QImage still = cw.canvas->grab().toImage();
        EXPECT_FALSE(cw.Frames().Asked()) << "no frame asked for";
        ASSERT_TRUE(witness_moves(40));
        EXPECT_EQ(cw.Item().Anchor().x(), held);
        EXPECT_FALSE(cw.Frames().Asked());
        if (!cw.Hidden()) {
            EXPECT_EQ(cw.canvas->grab().toImage(), still) << "not a pixel moved";
        }

        const auto before = Marquee::Clock::now();
        c.set(cw, false);
        const auto after = Marquee::Clock::now();
        EXPECT_EQ(cw.Item().Anchor().x(), held) << "no jump on the way out";
        EXPECT_TRUE(cw.Frames().Asked());
        EXPECT_TRUE(cw.isVisible());
        EXPECT_EQ(cw.geometry(), place);
        // From there at 200 px/s, as if the pause had not been.
        const auto later = after + 1s;
        cw.ShowFrame(later);
        const auto seconds = [](auto d) { return std::chrono::duration<double>(d).count(); };
        EXPECT_GE(cw.Item().Anchor().x(), held - 200 * seconds(later - before) - 1e-6);
        EXPECT_LE(cw.Item().Anchor().x(), held - 200 * seconds(later - after) + 1e-6);
    }
}

TEST(TickerWindow, DrawsTheTextAtItsFractionalPlace)
{
    // A quarter pixel to the left moves the ink: the text is not rounded to
    // whole pixels.
    const QFont font = TickerFont(24);
    const TextStrip strip(font, QStringLiteral("Karaoke"));
    const QSize size(200, 40);
    QImage whole(size, QImage::Format_RGB32), shifted(size, QImage::Format_RGB32);
    for (auto [image, left] : {std::pair{&whole, 10.0}, std::pair{&shifted, 9.75}}) {
        image->fill(Qt::black);
        QPainter painter(image);
        painter.setPen(Qt::white);
        strip.Draw(painter, left, 0, size.width());
    }
    EXPECT_NE(whole, shifted);
    // The weighted column of the light pixels moves by about a quarter pixel.
    const auto centre = [](const QImage &image) {
        double sum = 0, weight = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const int g = qGray(image.pixel(x, y));
                sum += g * x;
                weight += g;
            }
        return sum / weight;
    };
    EXPECT_NEAR(centre(whole) - centre(shifted), 0.25, 0.1);
}

TEST(TickerWindow, KeepsItsCanvasWhenTheFramedWindowIsResized)
{
    QWidget owner;
    TickerWindow cw(&owner, QRect(0, 0, 300, 45), true, 1);
    cw.show();
    cw.resize(600, 90);
    EXPECT_EQ(cw.canvas->size(), QSize(300, 45));
    EXPECT_EQ(cw.font_size, 24);

    TickerWindow bare(&owner, QRect(0, 0, 300, 45), false, 1);
    EXPECT_TRUE(bare.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(bare.windowFlags() & Qt::BypassWindowManagerHint);
}

}  // namespace
