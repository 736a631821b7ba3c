// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

#include "platform/fake_frames.h"
#include "ticker/frame_clock.h"

namespace {

using Clock = FrameClock::Clock;
using Kind = FrameSource::Kind;

// A shown and exposed window with its frame clock, on a fake of the display's frames.
struct Clocked {
    FakeFrames display;
    QWidget window;
    std::vector<Clock::time_point> frames;
    std::optional<FrameClock> clock;

    Clocked()
    {
        window.resize(200, 40);
        window.show();
        // On screen: a window not exposed asks the display for nothing.
        RunUntil([this] { return window.windowHandle()->isExposed(); });
    }
    // The display offers a source of this kind, or none.
    void Offer(std::optional<Kind> kind)
    {
        if (kind)
            display.make_source = [kind = *kind] {
                auto source = std::make_unique<FakeFrames::Source>();
                source->kind = kind;
                return source;
            };
    }
    FrameClock &Start()
    {
        clock.emplace(&window, [this](Clock::time_point at) { frames.push_back(at); });
        return *clock;
    }
    // Runs the event loop until `done` or the timeout.
    bool RunUntil(const std::function<bool()> &done, int timeout_ms = 2000)
    {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < timeout_ms)
            QEventLoop().processEvents(QEventLoop::AllEvents, 5);
        return done();
    }
};

TEST(FrameClock, TakesTheSystemsSourceWhereThereIsOneAndTheTimerOtherwise)
{
    struct Case {
        const char *what;
        std::optional<Kind> offered;
        bool timer_chosen;  // VIDEO_TICKER_FRAME_CLOCK=timer
        FrameClock::Source expected;
    };
    const Case cases[] = {
        {"X Present", Kind::XPresent, false, FrameClock::Source::XPresent},
        {"the desktop compositor", Kind::DesktopCompositor, false, FrameClock::Source::DesktopCompositor},
        {"none offered", std::nullopt, false, FrameClock::Source::Timer},
        {"the timer chosen", Kind::XPresent, true, FrameClock::Source::Timer},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.timer_chosen)
            qputenv("VIDEO_TICKER_FRAME_CLOCK", "timer");
        Clocked t;
        t.Offer(c.offered);
        FrameClock &clock = t.Start();
        clock.Next();
        qunsetenv("VIDEO_TICKER_FRAME_CLOCK");
        EXPECT_EQ(clock.Kind(), c.expected);
        EXPECT_EQ(t.display.sources_asked_for, c.timer_chosen ? 0 : 1);
        if (c.expected == FrameClock::Source::Timer) {
            // The timer's beat: a frame comes without any source.
            EXPECT_TRUE(t.RunUntil([&] { return !t.frames.empty(); }));
            continue;
        }
        ASSERT_NE(t.display.source, nullptr);
        EXPECT_EQ(t.display.source->asked, 1);
        // Told at the refresh rate of the window's screen.
        EXPECT_GT(t.display.source->period.count(), 0);
        // One call per frame asked for, however often the source answers.
        t.display.source->frame();
        t.display.source->frame();
        EXPECT_EQ(t.frames.size(), 1u);
        clock.Next();
        EXPECT_EQ(t.display.source->asked, 2);
        t.display.source->frame();
        EXPECT_EQ(t.frames.size(), 2u);
    }
}

TEST(FrameClock, ASourceThatAnswersAtOnceStillGivesTheTextWallClockTime)
{
    // A wait for the display that returns at once: every question answered
    // as soon as the event loop turns, far faster than any display.
    Clocked t;
    t.display.make_source = [window = &t.window] {
        auto source = std::make_unique<FakeFrames::Source>();
        // Through the window, so that an answer still queued goes with it.
        source->on_ask = [window](FakeFrames::Source &s) {
            QTimer::singleShot(0, window, [frame = s.frame] { frame(); });
        };
        return source;
    };
    FrameClock &clock = t.Start();
    clock.Next();
    ASSERT_EQ(clock.Kind(), FrameClock::Source::XPresent);
    QElapsedTimer wall;
    std::optional<Clock::time_point> first;
    Clock::time_point first_woke{};
    bool ahead = false;
    for (wall.start(); wall.elapsed() < 1000;) {
        const std::size_t seen = t.frames.size();
        if (!t.RunUntil([&] { return t.frames.size() > seen; }))
            break;
        const Clock::time_point now = Clock::now();
        if (!first) {
            first = t.frames.back();
            first_woke = now;
        }
        // Never further ahead of the clock than a frame.
        ahead = ahead || t.frames.back() > now + std::chrono::milliseconds(17);
        clock.Next();
    }
    ASSERT_GT(t.frames.size(), 100u) << "the source answers far faster than a display";
    const double text_s = std::chrono::duration<double>(t.frames.back() - *first).count();
    const double wall_s = std::chrono::duration<double>(Clock::now() - first_woke).count();
    EXPECT_FALSE(ahead);
    EXPECT_NEAR(text_s, wall_s, 0.05 * wall_s + 0.02) << t.frames.size() << " frames";
}

TEST(FrameClock, AWindowNobodySeesAsksTheDisplayForNothingAndKeepsTheTime)
{
    struct Case {
        const char *what;
        std::optional<Kind> offered;
    };
    const Case cases[] = {
        {"X Present", Kind::XPresent},
        {"the desktop compositor", Kind::DesktopCompositor},
        {"the timer", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Clocked t;
        t.Offer(c.offered);
        FrameClock &clock = t.Start();
        // A source that answers every question as the loop turns, as Xvfb
        // does for a window it does not show.
        const auto asked = [&] { return t.display.source ? t.display.source->asked : 0; };
        if (t.display.source)
            t.display.source->on_ask = [window = &t.window](FakeFrames::Source &s) {
                QTimer::singleShot(0, window, [frame = s.frame] { frame(); });
            };
        clock.Next();
        ASSERT_TRUE(t.RunUntil([&] { return !t.frames.empty(); }));

        t.window.hide();
        ASSERT_TRUE(t.RunUntil([&] { return !t.window.windowHandle()->isExposed(); }));
        const int asked_unseen = asked();
        const std::size_t seen = t.frames.size();
        std::vector<Clock::time_point> woke;
        while (t.frames.size() < seen + 3) {
            const std::size_t before = t.frames.size();
            clock.Next();
            ASSERT_TRUE(t.RunUntil([&] { return t.frames.size() > before; }));
            woke.push_back(Clock::now());
            // The time of the frame is the clock's, not a beat's guess.
            EXPECT_LE(t.frames.back(), woke.back());
            EXPECT_GE(t.frames.back(), t.frames[t.frames.size() - 2]);
        }
        EXPECT_EQ(asked(), asked_unseen) << "the display asked for a window nobody sees";
        // Far slower than the display: a loaded machine only makes it slower.
        for (std::size_t i = 1; i < woke.size(); ++i)
            EXPECT_GE(woke[i] - woke[i - 1], std::chrono::milliseconds(50));

        // Exposed again: the next frame is asked of the display at once, in
        // the time where the clock puts it.
        const std::size_t before = t.frames.size();
        clock.Next();
        t.window.show();
        ASSERT_TRUE(t.RunUntil([&] { return t.frames.size() > before; }));
        EXPECT_GE(t.frames.back(), t.frames[before - 1]);
        EXPECT_LE(t.frames.back(), Clock::now());
        clock.Next();
        if (c.offered)
            EXPECT_GT(asked(), asked_unseen);
        else
            EXPECT_TRUE(t.RunUntil([&] { return t.frames.size() > before + 1; }));
    }
}

}  // namespace
