// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of one tick and one paint for a short and a very long message, and the
// speed the ticker really reaches with its timer. Run with an X display for
// the speed on a desktop; offscreen otherwise.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>

#include "keeping/followed_list.h"
#include "app/zozediz_udediz.h"
#include "platform/platform_process.h"
#include "store/message_file.h"
#include "store/whole_file.h"
#include "ticker/text_prep.h"
#include "ticker/ticker_window.h"
#include "ticker/ticker_speed.h"

namespace {

enum Script { latin, hebrew };

QString Message(qsizetype length, Script script = latin)
{
    // A Hebrew list has no left-to-right place to cut: it takes the
    // glyph-run path of the strip throughout.
    const QString entry = script == latin
                            ? QStringLiteral("Singer %1 - A Song Title     ")
                            : QString::fromUtf16(u"\u05d3\u05d5\u05d3 \u05db\u05d4\u05df %1 - "
                                                 u"\u05e9\u05dc\u05d5\u05dd \u05e2\u05dc\u05d9\u05db\u05dd     ");
    QString text;
    for (int i = 0; text.size() < length; ++i)
        text += entry.arg(i);
    return text.left(length);
}

constexpr qsizetype short_text = 100;
constexpr qsizetype long_text = 70 * 1024;

// A ticker whose item is scrolling through the middle of the given text, on
// a clock of its own that moves 10 ms a frame (one tick).
struct Scrolling {
    QWidget owner;
    TickerWindow cw;
    Marquee::Clock::time_point now = Marquee::Clock::now();

    void Frame() { cw.ShowFrame(now += std::chrono::milliseconds(10)); }

    Scrolling(QSize size, qsizetype length, Script script = latin)
        : cw(&owner, QRect(QPoint(0, 0), size), true, 1)
    {
        cw.SetPending(Message(length, script).split(EntryGap()));
        Frame();  // placed
        while (cw.Item().Text() != cw.Item().Pending())
            Frame();
        // Halfway through, and with the view full of text for a fair comparison.
        const int middle = std::min(0, size.width() - cw.canvas->TextSize().width() / 2);
        while (cw.Item().Anchor().x() > middle)
            Frame();
    }
};

// One frame's work short of the paint: the text moved on and laid out.
void BM_Tick(benchmark::State &state)
{
    // Only short passes: a full 70 KB pass is a million ticks.
    Scrolling s(QSize(400, 40), state.range(0));
    for (auto _ : state)
        s.Frame();
}
BENCHMARK(BM_Tick)->Arg(short_text)->Arg(long_text);

void BM_Paint(benchmark::State &state)
{
    const QSize size(int(state.range(1)), int(state.range(2)));
    Scrolling s(size, state.range(0), Script(state.range(3)));
    QImage image(s.cw.canvas->size() * s.cw.devicePixelRatioF(), QImage::Format_RGB32);
    // Step back and forth, so that a short text does not scroll out of view
    // during the measurement.
    const QPointF anchor = s.cw.Item().Anchor();
    int i = 0;
    for (auto _ : state) {
        s.cw.canvas->SetAnchor(anchor - QPointF(++i % 2, 0));
        s.cw.canvas->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_Paint)
    ->Args({short_text, 400, 40, latin})
    ->Args({long_text, 400, 40, latin})
    ->Args({short_text, 1920, 80, latin})
    ->Args({long_text, 1920, 80, latin})
    ->Args({long_text, 1920, 80, hebrew});

// A new text at the wrap, and the layout of a full 1920 px view of it, which
// the ticks do bit by bit.
void BM_TakeNewText(benchmark::State &state)
{
    const QStringList text = Message(state.range(0), Script(state.range(1))).split(EntryGap());
    const QFont font = TickerFont(24);
    for (auto _ : state) {
        TextStrip strip(font, text, 0);
        strip.LayOutTo(1920);
        benchmark::DoNotOptimize(strip.Size());
    }
}
BENCHMARK(BM_TakeNewText)
    ->Args({short_text, latin})
    ->Args({long_text, latin})
    ->Args({long_text, hebrew})
    ->Unit(benchmark::kMillisecond);

// The worst messages a file within the limit can hold, each as long as a
// message may be: one line without a blank in Latin (0), Hebrew (1) or
// Arabic (2) letters, 100,000 short lines (3), one line of euro signs (4),
// which is a Windows-1252 file at its largest and the largest file in UTF-8,
// and one of a character that may have no font at all (5: no Chinese font is
// installed here, and every character then tries every fallback font).
QString Worst(int kind)
{
    constexpr qsizetype characters = largest_message;
    switch (kind) {
    case 0:
        return QString(characters, u'A');
    case 1:
        return QString(characters, QChar(0x05d0));
    case 2:
        return QString(characters, QChar(0x0628));
    case 4:
        return QString(characters, QChar(0x20ac));
    case 5:
        return QString(characters, QChar(0x4e2d));
    default: {
        QString lines;
        for (int i = 0; i < 100'000; ++i)
            lines += QStringLiteral("S%1\n").arg(i % 1000);
        return lines;
    }
    }
}

// From the start of the program to both windows shown and painted, with the
// worst messages in "Ticker.txt".
void BM_StartToMap(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    {
        QSaveFile file(QStringLiteral("Ticker.txt"));
        file.open(QIODevice::WriteOnly);
        file.write(Worst(int(state.range(0))).toUtf8());
        file.commit();
    }
    for (auto _ : state) {
        ZozedizUdediz gui(1, ZozedizUdediz::StartOnly{});
        if (gui.te->document()->characterCount() < 100'000) {
            state.SkipWithError("the message was not read");
            break;
        }
        QCoreApplication::processEvents();
        QImage image(gui.cw->canvas->size(), QImage::Format_RGB32);
        gui.cw->canvas->render(&image);
        gui.root->grab();
        benchmark::DoNotOptimize(image.constBits());
        state.PauseTiming();
        gui.root->hide();
        state.ResumeTiming();
    }
    QDir::setCurrent(previous);
}
BENCHMARK(BM_StartToMap)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// The wrap that takes the worst messages: a new strip, and the layout of a
// full 1920 px view of it, which the ticks do bit by bit; and the longest a
// tick then spends laying out as the text scrolls 2 px a tick through
// 50,000 px.
void BM_WrapWorst(benchmark::State &state)
{
    const QStringList text = TickerEntries(Worst(int(state.range(0))));
    const QFont font = TickerFont(48);
    {
        TextStrip strip(font, text, 0);
        qint64 longest = 0;
        QElapsedTimer clock;
        for (int x = 1920; x < 50'000; x += 2) {
            clock.start();
            strip.LayOutTo(x);
            longest = std::max(longest, clock.nsecsElapsed());
        }
        state.counters["longest_tick_ms"] = longest / 1e6;
    }
    for (auto _ : state) {
        TextStrip strip(font, text, 0);
        strip.LayOutTo(1920);
        benchmark::DoNotOptimize(strip.Size());
    }
}
BENCHMARK(BM_WrapWorst)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// Runs the event loop for `ms`; the seconds it really ran.
double RunFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    return clock.nsecsElapsed() / 1e9;
}

// Pixels per second over 10 s of the real timer, shown on screen and
// repainted. Arg: the program (0 the slow, 1 the fast).
void BM_Speed(benchmark::State &state)
{
    const TickerSpeed &speed = TickerSpeeds()[state.range(0)];
    const int step = speed.step;
    for (auto _ : state) {
        QWidget owner;
        TickerWindow cw(&owner, QRect(10, 10, 1920, 80), true, step);
        cw.SetPending(Message(long_text).split(EntryGap()));
        cw.show();
        cw.BackgroundTask();
        double moved = 0;
        qreal last_x = cw.Item().Anchor().x();
        QTimer sample;
        QObject::connect(&sample, &QTimer::timeout, [&] {
            const qreal x = cw.Item().Anchor().x();
            if (x <= last_x)
                moved += last_x - x;
            last_x = x;
        });
        // Sampling every millisecond sees every frame and skips the wrap jumps.
        sample.setTimerType(Qt::PreciseTimer);
        sample.start(1);
        const double seconds = RunFor(10000);
        state.SetIterationTime(seconds);
        state.counters["px_per_s"] = moved / seconds;
        state.counters["target"] = speed.pixels_per_second;
    }
}
BENCHMARK(BM_Speed)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The CPU the process takes per second of scrolling a 1920 px strip, shown
// on screen, for each frame source: the display's own (X Present, the
// desktop compositor; 0) and the refresh-rate timer (1). Run on a display
// (X11, or Windows): offscreen both are the timer.
void BM_FrameClockCpu(benchmark::State &state)
{
    const bool timer = state.range(0) == 1;
    for (auto _ : state) {
        if (timer)
            qputenv("VIDEO_TICKER_FRAME_CLOCK", "timer");
        {
            QWidget owner;
            TickerWindow cw(&owner, QRect(10, 10, 1920, 80), true, 1);
            cw.SetPending(Message(long_text).split(EntryGap()));
            cw.show();
            cw.BackgroundTask();
            // Past the start: the window mapped, the source chosen.
            RunFor(1000);
            const auto cpu_before = TheProcess().CpuTime();
            const double seconds = RunFor(10000);
            const auto cpu = TheProcess().CpuTime() - cpu_before;
            const double cpu_ms = std::chrono::duration<double, std::milli>(cpu).count();
            state.SetIterationTime(seconds);
            state.counters["cpu_ms_per_s"] = cpu_ms / seconds;
            // FrameClock::Source: 1 X Present, 2 the desktop compositor, 3 the timer.
            state.counters["source"] = double(int(cw.Frames().Kind()));
        }
        qunsetenv("VIDEO_TICKER_FRAME_CLOCK");
    }
}
BENCHMARK(BM_FrameClockCpu)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The longest time between two ticks over 5 s of the real timer, with a 70 KB
// list of singers in the editor (one a line): left alone (0), with a key
// typed every 300 ms (1), with each key followed by an automatic save of
// the whole list (2), and with another program replacing "Ticker.txt" by a
// new 70 KB list every second, which the editor takes (3).
void BM_LongestTickGap(benchmark::State &state)
{
    const bool feeding = state.range(0) == 3;
    const bool typing = state.range(0) == 1 || state.range(0) == 2;
    const bool saving = state.range(0) == 2;
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        {
            ZozedizUdediz gui(1, ZozedizUdediz::StartOnly{});
            gui.te->setPlainText(Message(long_text).replace(QStringLiteral("     "), QStringLiteral("\n")));
            gui.Apply();
            QElapsedTimer clock;
            clock.start();
            qint64 last_move = 0;
            qint64 longest = 0;
            qreal last_x = gui.cw->Item().Anchor().x();
            QTimer sample;
            sample.setTimerType(Qt::PreciseTimer);
            QObject::connect(&sample, &QTimer::timeout, [&] {
                const qreal x = gui.cw->Item().Anchor().x();
                if (x == last_x)
                    return;
                const qint64 now = clock.nsecsElapsed();
                if (last_move)
                    longest = std::max(longest, now - last_move);
                last_move = now;
                last_x = x;
            });
            sample.start(1);
            QTimer save;
            int edits = 0;
            qint64 longest_save_call = 0;
            QObject::connect(&save, &QTimer::timeout, [&] {
                // One key at the end, as the host types it.
                QTextCursor cursor(gui.te->document());
                cursor.movePosition(QTextCursor::End);
                cursor.insertText(QString::number(++edits % 10));
                if (!saving)
                    return;
                QElapsedTimer call;
                call.start();
                gui.files->AutoSave();
                longest_save_call = std::max(longest_save_call, call.nsecsElapsed());
            });
            if (typing)
                save.start(300);
            QTimer feed;
            int lists = 0;
            QObject::connect(&feed, &QTimer::timeout, [&] {
                QSaveFile file(QStringLiteral("Ticker.txt"));
                file.open(QIODevice::WriteOnly);
                QString list = QString::number(++lists) + Message(long_text);
                file.write(list.replace(QStringLiteral("     "), QStringLiteral("\n")).toUtf8());
                file.commit();
            });
            if (feeding)
                feed.start(1000);
            QEventLoop loop;
            QTimer::singleShot(5000, Qt::PreciseTimer, &loop, &QEventLoop::quit);
            loop.exec();
            gui.files->WaitForSaves();
            state.SetIterationTime(clock.nsecsElapsed() / 1e9);
            state.counters["longest_gap_ms"] = longest / 1e6;
            state.counters["saves"] = edits;
            // The number the last list taken starts with.
            state.counters["last_list_taken"] = gui.te->toPlainText().section(u'S', 0, 0).toInt();
            state.counters["lists_written"] = lists;
            state.counters["longest_save_call_ms"] = longest_save_call / 1e6;
        }
        QDir::setCurrent(previous);
    }
}
BENCHMARK(BM_LongestTickGap)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The karaoke program's rotation of `singers`, as it writes it for a wide
// strip: one line, each singer followed by the separator.
QString Rotation(int singers, int change)
{
    QString text;
    for (int i = 0; i < singers; ++i)
        text += QStringLiteral("%1 - Singer %2 \u2022 ").arg(i == 0 ? "Now" : "Next").arg(i + change);
    return text;
}

// How long a list change takes from the file to the ticker: the follow's
// look at the file, timed on a real file written as the karaoke program
// writes it, and then the wait until the new list's left edge comes in at the
// strip's right edge, over changes spread evenly across the strip's cycle
// (a 1280 px strip at 40 px, the welcome lines as the host's text). Args:
// the program (0 the slow, 1 the fast) and the singers.
void BM_ListToTicker(benchmark::State &state)
{
    using namespace std::chrono;
    const int step = TickerSpeeds()[state.range(0)].step;
    const int singers = int(state.range(1));
    for (auto _ : state) {
        // The follow, on the real event loop.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ticker.txt"));
        double follow_total = 0;
        constexpr int writes = 10;
        {
            FollowedList list(nullptr, [] {});
            WriteWholeTextFile(path, Rotation(singers, 0).toUtf8());
            list.Follow(path);
            for (int change = 1; change <= writes; ++change) {
                const QStringList before = list.Entries();
                QElapsedTimer clock;
                clock.start();
                {
                    QFile file(path);
                    file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
                    file.write(Rotation(singers, change).toUtf8());
                }
                while (list.Entries() == before && clock.elapsed() < 5000) {
                    QEventLoop loop;
                    QTimer::singleShot(5, &loop, &QEventLoop::quit);
                    loop.exec();
                }
                follow_total += clock.nsecsElapsed() / 1e9;
            }
        }
        // The strip, on a clock of its own.
        QWidget owner;
        TickerWindow cw(&owner, QRect(0, 0, 1280, 40), true, step);
        const QStringList message = TickerEntries(WelcomeLines());
        cw.SetPending(message);
        cw.SetList({Rotation(singers, 0)});
        auto now = Marquee::Clock::now();
        const auto frame = [&] { cw.ShowFrame(now += milliseconds(10)); };
        int wraps = 0;
        cw.OnWrap([&wraps] { ++wraps; });
        frame();
        while (wraps == 0)
            frame();
        // One whole cycle of the strip, in frames.
        int cycle = 0;
        for (; wraps == 1; frame())
            ++cycle;
        constexpr int samples = 40;
        double total = 0, longest = 0;
        for (int sample = 0; sample < samples; ++sample) {
            // From a wrap, a share of the cycle on.
            for (const int at = wraps; wraps == at;)
                frame();
            for (int i = 0; i < cycle * sample / samples; ++i)
                frame();
            const QStringList changed{Rotation(singers, sample + 1)};
            const auto start = now;
            cw.SetList(changed);
            const QString shown = message.join(EntryGap()) + EntryGap() + changed.front();
            // In view: on the strip, its left edge past the right edge.
            while (cw.Item().Text().Line() != shown
                   || cw.Item().Anchor().x() + cw.canvas->StartOf(message, message.size()) > cw.canvas->width())
                frame();
            const double wait = duration<double>(now - start).count();
            total += wait;
            longest = std::max(longest, wait);
        }
        const double follow = follow_total / writes;
        state.SetIterationTime(follow + total / samples);
        state.counters["follow_s"] = follow;
        state.counters["mean_to_view_s"] = follow + total / samples;
        state.counters["longest_to_view_s"] = follow + longest;
        state.counters["cycle_s"] = cycle / 100.0;
    }
}
BENCHMARK(BM_ListToTicker)
    ->ArgsProduct({{0, 1}, {10, 100}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
