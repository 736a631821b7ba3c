#include <gtest/gtest.h>

#include "ticker/marquee.h"

namespace {

using Step = Marquee::Step;

// Text boxes as the ticker measures them: 36 px is a 24 pt bold line.
constexpr int line_height = 36;
const QSize canvas(400, 40);

struct Ticker {
    Marquee marquee;
    QSize text_size;

    Step Tick(QSize on = canvas) { return marquee.Tick(marquee.Box(text_size), on); }
};

TEST(Marquee, FirstTickPlacesTheBannerAtTheRightEdgeEvenAfterApply)
{
    Ticker t{Marquee(1, "banner"), QSize(500, line_height)};
    t.marquee.SetPending("message");
    EXPECT_EQ(t.marquee.Anchor(), QPoint(0, -2000));

    EXPECT_EQ(t.Tick(), Step::Placed);
    EXPECT_EQ(t.marquee.Anchor(), QPoint(400, 20));
    EXPECT_EQ(t.marquee.Text(), "banner");

    EXPECT_EQ(t.Tick(), Step::Moved);
    EXPECT_EQ(t.marquee.Anchor(), QPoint(399, 20));
}

TEST(Marquee, BoxIsAnchoredAtTheMiddleOfItsLeftEdge)
{
    Ticker t{Marquee(1, "x"), QSize(90, 37)};
    t.Tick();
    const TextBox box = t.marquee.Box(t.text_size);
    EXPECT_EQ(box.x1, 400);
    EXPECT_EQ(box.x2, 490);
    EXPECT_EQ(box.y1, 20 - 18);
    EXPECT_EQ(box.y2, 20 - 18 + 37);
}

struct Pass {
    int step;
    int text_width;
    int moves;  // ticks of scrolling between placement and wrap
};

class MarqueePass : public ::testing::TestWithParam<Pass> {};

// The text wraps on the first tick at which its right edge is left of the
// canvas: never earlier (it would be cut off), never later (a gap).
TEST_P(MarqueePass, WrapsOnceTheTextHasPassedOutAndTakesThePendingText)
{
    const Pass p = GetParam();
    Ticker t{Marquee(p.step, "banner"), QSize(p.text_width, line_height)};
    t.marquee.SetPending("first");
    ASSERT_EQ(t.Tick(), Step::Placed);

    int moves = 0;
    Step step;
    while ((step = t.Tick()) == Step::Moved) {
        ++moves;
        ASSERT_LT(moves, 100000);
        if (moves == 10) {
            // Several applies during one pass: only the last one shows next.
            t.marquee.SetPending("second");
            t.marquee.SetPending("third");
        }
    }
    EXPECT_EQ(step, Step::Wrapped);
    EXPECT_EQ(moves, p.moves);
    EXPECT_EQ(t.marquee.Anchor(), QPoint(400, 20));
    EXPECT_EQ(t.marquee.Text(), "third");
    EXPECT_EQ(t.marquee.Box(t.text_size).x1, 400);
}

INSTANTIATE_TEST_SUITE_P(Passes, MarqueePass,
                         ::testing::Values(
                             // Slow ticker: 400 px of canvas, the text, one more to pass below 0.
                             Pass{1, 500, 901}, Pass{1, 1, 402},
                             // Five blanks of about 19 px each: an invisible pass.
                             Pass{1, 95, 496},
                             // Fast ticker: twice the step, half the ticks.
                             Pass{2, 500, 451}, Pass{2, 501, 451}, Pass{2, 95, 248}));

TEST(Marquee, TooLowATickerPlacesTheTextAgainOnEveryTick)
{
    Ticker t{Marquee(1, "banner"), QSize(500, line_height)};
    t.marquee.SetPending("message");
    const QSize low(400, 30);  // the box centred at 15 reaches above the top
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(t.Tick(low), Step::Placed);
        ASSERT_EQ(t.marquee.Anchor(), QPoint(400, 15));
    }
    EXPECT_EQ(t.marquee.Text(), "banner");
}

TEST(Marquee, ATickBeforeTheWindowIsShownOnlyPlacesTheItemAgain)
{
    Ticker t{Marquee(2, "banner"), QSize(500, line_height)};
    t.marquee.SetPending("message");
    EXPECT_EQ(t.Tick(QSize(1, 1)), Step::Placed);
    EXPECT_EQ(t.marquee.Anchor(), QPoint(1, 0));

    EXPECT_EQ(t.Tick(), Step::Placed);
    EXPECT_EQ(t.marquee.Anchor(), QPoint(400, 20));
    EXPECT_EQ(t.marquee.Text(), "banner");
    EXPECT_EQ(t.Tick(), Step::Moved);
    EXPECT_EQ(t.marquee.Anchor(), QPoint(398, 20));
}

}  // namespace
