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

// What Qt draws when it lays out and draws the whole line at once.
QImage DrawnWhole(const QFont &font, const QString &line, int left, QSize view)
{
    QImage image(view, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QPointF(left, QFontMetricsF(font).ascent()), line);
    return image;
}

struct Line {
    const char *name;
    QString text;
};

// Entries of a list, each with its number, in five blanks apart. Without
// blanks at the end, as the ticker's lines come: drawText keeps those inside a
// closing right-to-left run, where the Unicode rules (and the strip) give them
// the paragraph's direction.
QString Repeated(const QString &entry, int times)
{
    QStringList entries;
    for (int i = 0; i < times; ++i)
        entries << entry.arg(i);
    return entries.join(QStringLiteral("     "));
}

class DrawnLikeQt : public ::testing::TestWithParam<Line> {};

// The strip is laid out once and drawn in short runs; wherever it stands,
// what is in view must be what Qt draws for the whole line: the same glyphs,
// in the same visual order (right-to-left runs across the whole paragraph),
// joined and shaped the same.
TEST_P(DrawnLikeQt, AtEveryScrollPosition)
{
    const QFont font = TickerFont(24);
    const QString &line = GetParam().text;
    const TextStrip strip(font, line);
    // The box holds the whole line (rounded up), so the wrap comes only once
    // it has passed out.
    const qreal advance = QFontMetricsF(font).horizontalAdvance(line);
    EXPECT_GE(strip.Size().width(), advance - 0.01);
    EXPECT_LT(strip.Size().width(), advance + 2);

    const QSize view(400, strip.Size().height());
    const int width = strip.Size().width();
    // From the right edge to past the left, including cuts through runs of
    // either direction at both edges of the view.
    for (int left : {0, 17, -1, -123, -width / 3, -width / 2 - 7, -width + 390, -width + 5, -width}) {
        EXPECT_EQ(Render(strip, left, view), DrawnWhole(font, line, left, view)) << "at " << left;
    }
}

// The ticker's strip lays out only what comes into view: a wrap costs the
// same for a megabyte as for a line, and laid out bit by bit the strip ends
// up as wide as laid out at once.
TEST(TextStrip, LaysOutOnlyWhatComesIntoView)
{
    const QFont font = TickerFont(24);
    for (const QString &line : {Repeated(QStringLiteral("Singer %1 Song"), 20'000), QString(500'000, QChar(0x05d0)),
                                QString(500'000, u'A')}) {
        TextStrip strip(font, line, 0);
        EXPECT_FALSE(strip.Complete());
        strip.LayOutTo(1000);
        EXPECT_GE(strip.Size().width(), 1000);
        EXPECT_LT(strip.Size().width(), 1000 + 8 * 24 * QFontMetrics(font).maxWidth());
        EXPECT_FALSE(strip.Complete());
    }
    const QString list = Repeated(QString::fromUtf16(u"\u05d3\u05d5\u05d3 %1 \u05e9\u05dc\u05d5\u05dd"), 40);
    TextStrip stepwise(font, list, 0);
    for (int x = 0; !stepwise.Complete(); x += 2)
        stepwise.LayOutTo(x);
    const TextStrip whole(font, list);
    EXPECT_EQ(stepwise.Size(), whole.Size());
    const QSize view(400, whole.Size().height());
    EXPECT_EQ(Render(stepwise, -whole.Size().width() / 2, view), Render(whole, -whole.Size().width() / 2, view));
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, DrawnLikeQt,
    ::testing::Values(
        Line{"Latin", Repeated(QStringLiteral("Singer %1 Song"), 400)},
        Line{"Hebrew", Repeated(QString::fromUtf16(u"\u05d3\u05d5\u05d3 \u05db\u05d4\u05df %1 "
                                                   u"\u05e9\u05dc\u05d5\u05dd \u05e2\u05dc\u05d9\u05db\u05dd"), 12)},
        Line{"Arabic", Repeated(QString::fromUtf16(u"\u0645\u062d\u0645\u062f \u0639\u0644\u064a %1 "
                                                   u"\u064a\u063a\u0646\u064a \u0623\u063a\u0646\u064a\u0629"), 12)},
        Line{"Mixed", Repeated(QString::fromUtf16(u"Next: \u05d3\u05d5\u05d3 \u05db\u05d4\u05df sings "
                                                  u"\u05e9\u05dc\u05d5\u05dd \u05e2\u05dc\u05d9\u05db\u05dd then Sarah "
                                                  u"sings \u05d9\u05e8\u05d5\u05e9\u05dc\u05d9\u05dd \u05e9\u05dc "
                                                  u"\u05d6\u05d4\u05d1 (%1)"), 4)},
        Line{"CombiningMarks", Repeated(QString::fromUtf16(u"Zoe\u0308 Bjo\u0308rk Ren\u00e9e Ngu\u00ea\u0303n "
                                                           u"\u05e9\u05b8\u05c1\u05dc\u05d5\u05b9\u05dd %1"), 12)}),
    [](const ::testing::TestParamInfo<Line> &param) { return std::string(param.param.name); });

TEST(TickerWindow, ScrollsTheBannerFirstThenTheAppliedText)
{
    QWidget owner;
    TickerWindow cw(&owner, QRect(10, 10, 400, 40), true, 2);
    cw.SetPending("next");
    cw.BackgroundTask();
    EXPECT_EQ(cw.Item().Anchor(), QPoint(400, 20));
    cw.BackgroundTask();
    EXPECT_EQ(cw.Item().Anchor(), QPoint(398, 20));
    while (cw.Item().Text() != "next")
        cw.BackgroundTask();
    EXPECT_EQ(cw.Item().Anchor(), QPoint(400, 20));
    EXPECT_EQ(cw.canvas->TextSize().width(), QFontMetrics(TickerFont(24)).horizontalAdvance("next"));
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
