// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The GUI thread's share of an automatic save of the longest message: the
// message as it will be saved is worked out once a change, however many
// times the save, the follow rule and the recovery copy ask for it.
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "keeping/kept_files.h"
#include "store/whole_file.h"

namespace {

void BM_AutoSaveAtTheLimit(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder.path());
    // Two lists of the longest message's size, in turn, so each save writes;
    // read as the editor gives its text, a new string from the document each
    // time.
    const auto list = [](QChar mark) {
        QString text;
        for (int singer = 0; text.size() < largest_message - 40; ++singer)
            text += QStringLiteral("Zo\u00eb %1 \u2022 Ren\u00e9e %2 - A Song Title").arg(mark).arg(singer) + QChar::ParagraphSeparator;
        return text;
    };
    const QString texts[] = {list(u'a'), list(u'b')};
    int which = 0;
    qint64 asked = 0;
    KeptFiles files(nullptr, {[&] {
                                  ++asked;
                                  QString text = texts[which];
                                  for (QChar &c : text) {
                                      if (c == QChar::ParagraphSeparator)
                                          c = u'\n';
                                  }
                                  return text + u'\n';
                              },
                              [] { return TickerSettings{}; }, [](const QString &) {}, [](bool) {}, {}, {},
                              folder.filePath(QStringLiteral("recovery"))});
    for (auto _ : state) {
        which = 1 - which;
        files.Changed();
        files.AutoSave();
        state.PauseTiming();
        files.WaitForSaves();
        state.ResumeTiming();
    }
    state.counters["editor_reads_per_save"] = double(asked) / double(state.iterations());
    QDir::setCurrent(before);
}
BENCHMARK(BM_AutoSaveAtTheLimit)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
