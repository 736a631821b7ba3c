// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What an evening leaves behind: the idle cost of a program that has taken
// an hour's edits and list changes, beside a fresh start with the same two
// files and the same list, measured one after the other in the same run.
// Offscreen unless a display is given (-platform xcb).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <functional>

#include "app/zozediz_udediz.h"
#include "configuration/apply_note.h"
#include "keeping/followed_list.h"
#include "platform/platform_process.h"

namespace {

void Write(const QString &name, const QByteArray &bytes)
{
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        std::abort();
}

// A rotation of 12 singers, the `turn`th of the evening.
QByteArray Rotation(int turn)
{
    QByteArray list;
    for (int i = 0; i < 12; ++i)
        list += "Singer " + QByteArray::number(turn + i) + " - Song " + QByteArray::number((turn + i) % 40) + "\n";
    return list;
}

// Runs the event loop until `done`, or for `ms` at most.
bool RunUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer waited;
    waited.start();
    // The frames' timers wake the wait at least 60 times a second.
    while (!done() && waited.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return done();
}

// The event loop left to itself for `ms`.
void Idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// CPU ms per second over `ms` of the event loop running.
double IdleCost(int ms)
{
    Idle(1000);  // settled: saves done, frames steady
    const auto before = TheProcess().CpuTime();
    QElapsedTimer wall;
    wall.start();
    Idle(ms);
    const double cpu = std::chrono::duration<double, std::milli>(TheProcess().CpuTime() - before).count();
    return cpu / (double(wall.nsecsElapsed()) / 1e9);
}

// The evening in fast motion: a line typed and applied every 30 s of it,
// and the list rewritten 370 times, each change taken by the program
// before the next; then the idle cost, and that of a fresh start with the
// files as the evening left them. Both (0), the lines alone (1), the list
// changes alone (2).
void BM_IdleAfterAnHour(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    Write(QStringLiteral("Ticker.ini"),
          "[Settings]\nwindowpos x = 100\nwindowpos y = 300\ntickerpos x = 0\ntickerpos y = 0\n"
          "ticker width = 1280\nticker height = 40\nticker frame = OFF\nlist file = list.txt\n");
    Write(QStringLiteral("Ticker.txt"), "Welcome to karaoke night!\n");
    Write(QStringLiteral("list.txt"), Rotation(0));
    constexpr int lines = 149, rewrites = 370;
    const bool with_lines = state.range(0) != 2, with_list = state.range(0) != 1;
    for (auto _ : state) {
        double aged = 0;
        {
            ZozedizUdediz gui(2, ZozedizUdediz::StartOnly{});
            int typed = 0;
            for (int turn = 1; turn <= rewrites; ++turn) {
                const QStringList before = gui.list->Entries();
                if (with_list)
                    Write(QStringLiteral("list.txt"), Rotation(turn));
                if (with_list && !RunUntil([&] { return gui.list->Entries() != before; }, 5000)) {
                    state.SkipWithError("the list change was not taken");
                    return;
                }
                // About 2.5 rewrites to a line, as that evening had them.
                for (; with_lines && typed < lines && typed * rewrites < turn * lines; ++typed) {
                    gui.te->moveCursor(QTextCursor::End);
                    gui.te->insertPlainText(QStringLiteral("\nSinger %1 - A Song Title").arg(typed));
                    gui.Apply();
                }
            }
            // Idle as at the evening's end: the last text on the ticker,
            // its note gone.
            gui.apply_note->Shown();
            aged = IdleCost(5000);
            // Its files written before the fresh start reads them.
            gui.root->close();
            RunUntil([&] { return gui.root.isNull(); }, 5000);
        }
        double fresh = 0;
        {
            ZozedizUdediz gui(2, ZozedizUdediz::StartOnly{});
            fresh = IdleCost(5000);
        }
        state.SetIterationTime(10);
        state.counters["aged_cpu_ms_per_s"] = aged;
        state.counters["fresh_cpu_ms_per_s"] = fresh;
        state.counters["aged_x_fresh"] = fresh > 0 ? aged / fresh : 0;
    }
    QDir::setCurrent(previous);
}
BENCHMARK(BM_IdleAfterAnHour)->DenseRange(0, 2)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
