#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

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
    QWidget owner;
    TickerWindow cw(&owner, QRect(10, 10, 400, 40), true, 2);
    cw.SetPending("next");
    EXPECT_EQ(cw.accessibleDescription(), cw.Item().Text()) << "the banner";
    cw.BackgroundTask();
    EXPECT_EQ(cw.Item().Anchor(), QPoint(400, 20));
    cw.BackgroundTask();
    EXPECT_EQ(cw.Item().Anchor(), QPoint(398, 20));
    while (cw.Item().Text() != "next")
        cw.BackgroundTask();
    EXPECT_EQ(cw.Item().Anchor(), QPoint(400, 20));
    EXPECT_EQ(cw.canvas->TextSize().width(), QFontMetrics(TickerFont(24)).horizontalAdvance("next"));
    // For screen readers: the whole text now on the ticker.
    EXPECT_EQ(cw.accessibleDescription(), "next");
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
