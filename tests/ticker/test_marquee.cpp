// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "ticker/marquee.h"

namespace {

using namespace std::chrono_literals;
using Step = Marquee::Step;
using Clock = Marquee::Clock;

// Text boxes as the ticker measures them: 36 px is a 24 pt bold line.
constexpr int line_height = 36;
const QSize canvas(400, 40);

// Frames 10 ms apart, the old tick: one step each.
struct Ticker {
    Marquee marquee;
    QSize text_size;
    Clock::time_point now{};

    Step Tick(QSize on = canvas) { return Frame(10ms, on); }
    Step Frame(Clock::duration after, QSize on = canvas) { return marquee.Frame(text_size, on, now += after); }
};

TEST(Marquee, FirstTickPlacesTheBannerAtTheRightEdgeEvenAfterApply)
{
    Ticker t{Marquee(1, QStringLiteral("banner")), QSize(500, line_height)};
    t.marquee.SetPending(QStringLiteral("message"));
    EXPECT_EQ(t.marquee.Anchor(), QPointF(0, -2000));

    EXPECT_EQ(t.Tick(), Step::Placed);
    EXPECT_EQ(t.marquee.Anchor(), QPointF(400, 20));
    EXPECT_EQ(t.marquee.Text().Line(), "banner");

    EXPECT_EQ(t.Tick(), Step::Moved);
    EXPECT_EQ(t.marquee.Anchor(), QPointF(399, 20));
}

TEST(Marquee, BoxIsAnchoredAtTheMiddleOfItsLeftEdge)
{
    Ticker t{Marquee(1, QStringLiteral("x")), QSize(90, 37)};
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
    int moves;  // ticks of scrolling between placement and the wrap
};

class MarqueePass : public ::testing::TestWithParam<Pass> {};

// The text wraps on the first tick at which its right edge is left of the
// canvas: never earlier (it would be cut off), never later (a gap). The next
// text comes in as far as the old one went past the edge, so no time is lost.
TEST_P(MarqueePass, WrapsOnceTheTextHasPassedOutAndTakesThePendingText)
{
    const Pass p = GetParam();
    Ticker t{Marquee(p.step, QStringLiteral("banner")), QSize(p.text_width, line_height)};
    t.marquee.SetPending(QStringLiteral("first"));
    ASSERT_EQ(t.Tick(), Step::Placed);

    int moves = 0;
    Step step;
    while ((step = t.Tick()) == Step::Moved) {
        ++moves;
        ASSERT_LT(moves, 100000);
        if (moves == 10) {
            // Several applies during one pass: only the last one shows next.
            t.marquee.SetPending(QStringLiteral("second"));
            t.marquee.SetPending(QStringLiteral("third"));
        }
    }
    EXPECT_EQ(step, Step::Wrapped);
    EXPECT_EQ(moves, p.moves);
    const int past_the_edge = (p.moves + 1) * p.step - 400 - p.text_width;
    EXPECT_EQ(t.marquee.Anchor(), QPointF(400 - past_the_edge, 20));
    EXPECT_EQ(t.marquee.Text().Line(), "third");
    EXPECT_EQ(t.Tick(), Step::Moved);
    EXPECT_EQ(t.marquee.Anchor(), QPointF(400 - past_the_edge - p.step, 20));
}

INSTANTIATE_TEST_SUITE_P(Passes, MarqueePass,
                         ::testing::Values(
                             // Slow ticker: 400 px of canvas and the text; the
                             // frame that takes it below 0 wraps.
                             Pass{1, 500, 900}, Pass{1, 1, 401},
                             // Five blanks of about 19 px each: an invisible pass.
                             Pass{1, 95, 495},
                             // Fast ticker: twice the step, half the ticks.
                             Pass{2, 500, 450}, Pass{2, 501, 450}, Pass{2, 95, 247}));

TEST(Marquee, TooLowATickerPlacesTheTextAgainOnEveryTick)
{
    Ticker t{Marquee(1, QStringLiteral("banner")), QSize(500, line_height)};
    t.marquee.SetPending(QStringLiteral("message"));
    const QSize low(400, 30);  // the box centred at 15 reaches above the top
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(t.Tick(low), Step::Placed);
        ASSERT_EQ(t.marquee.Anchor(), QPointF(400, 15));
    }
    EXPECT_EQ(t.marquee.Text().Line(), "banner");
}

TEST(Marquee, ATickBeforeTheWindowIsShownOnlyPlacesTheItemAgain)
{
    Ticker t{Marquee(2, QStringLiteral("banner")), QSize(500, line_height)};
    t.marquee.SetPending(QStringLiteral("message"));
    EXPECT_EQ(t.Tick(QSize(1, 1)), Step::Placed);
    EXPECT_EQ(t.marquee.Anchor(), QPointF(1, 0));

    EXPECT_EQ(t.Tick(), Step::Placed);
    EXPECT_EQ(t.marquee.Anchor(), QPointF(400, 20));
    EXPECT_EQ(t.marquee.Text().Line(), "banner");
    EXPECT_EQ(t.Tick(), Step::Moved);
    EXPECT_EQ(t.marquee.Anchor(), QPointF(398, 20));
}

struct Pace {
    const char *name;
    int step;
    std::vector<Clock::duration> frames;  // the gaps between frames, repeated
};

class MarqueeSpeed : public ::testing::TestWithParam<Pace> {};

// Wherever the frames fall, the text is exactly where scroll_step px per
// 10 ms puts it: a late frame catches up at once, many frames add up to no
// drift, and a minute is 6000 px at the slow speed, 12000 at the fast.
TEST_P(MarqueeSpeed, TheTextIsWhereTheTimePutsIt)
{
    const Pace p = GetParam();
    Ticker t{Marquee(p.step, QStringLiteral("banner")), QSize(100'000, line_height)};
    ASSERT_EQ(t.Tick(), Step::Placed);
    const Clock::time_point placed = t.now;
    for (std::size_t i = 0; t.now - placed < 60s; ++i) {
        ASSERT_EQ(t.Frame(p.frames[i % p.frames.size()]), Step::Moved);
        const double seconds = std::chrono::duration<double>(t.now - placed).count();
        ASSERT_NEAR(t.marquee.Anchor().x(), 400 - 100.0 * p.step * seconds, 1e-6) << "frame " << i;
    }
    const double minute = std::chrono::duration<double>(t.now - placed).count();
    EXPECT_NEAR((400 - t.marquee.Anchor().x()) / minute, 100.0 * p.step, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Frames, MarqueeSpeed,
                         ::testing::Values(Pace{"Slow61Hz", 1, {16'393'443ns}}, Pace{"Fast61Hz", 2, {16'393'443ns}},
                                           Pace{"FastLateFrames", 2, {16ms, 17ms, 50ms, 1ms, 16ms}},
                                           Pace{"SlowOneLongStall", 1, {16ms, 16ms, 3s, 16ms}}),
                         [](const ::testing::TestParamInfo<Pace> &param) { return std::string(param.param.name); });

// Held, the text stays where it was whatever the frames; going again, it
// moves on from there at the same speed, as if the pause had not been.
TEST(Marquee, AHeldTextStaysStillAndGoesOnFromThereAtItsSpeed)
{
    for (const int step : {1, 2}) {
        SCOPED_TRACE(step);
        Ticker t{Marquee(step, QStringLiteral("banner")), QSize(100'000, line_height)};
        ASSERT_EQ(t.Tick(), Step::Placed);
        t.Frame(1234ms);
        const Clock::time_point held_at = t.now + 3ms;
        const qreal held_x = t.marquee.AnchorAt(held_at).x();
        t.marquee.Hold(held_at);
        t.marquee.Hold(held_at + 1s);  // a second Hold changes nothing
        for (const Clock::duration gap : {16ms, 16ms, 5000ms, 40000ms}) {
            ASSERT_EQ(t.Frame(gap), Step::Moved);
            EXPECT_DOUBLE_EQ(t.marquee.Anchor().x(), held_x);
        }
        const Clock::time_point went_at = t.now + 7ms;
        t.marquee.Go(went_at);
        t.marquee.Go(went_at + 1s);
        for (const Clock::duration gap : {16ms, 17ms, 2000ms}) {
            t.Frame(gap);
            const double seconds = std::chrono::duration<double>(t.now - went_at).count();
            EXPECT_NEAR(t.marquee.Anchor().x(), held_x - 100.0 * step * seconds, 1e-6);
        }
    }
}

}  // namespace
