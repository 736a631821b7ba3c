// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "store/openkj_database.h"

namespace {

// A look at OpenKJ's database holds OpenKJ's writes while it reads: its
// time, for a rotation of N singers with five songs each, three still to
// sing, in OpenKJ's tables (no index on the songs' singer).
void BM_OpenKjLook(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("openkj.sqlite"));
    {
        // The inner braces end the lives of db and query before removeDatabase() runs below; Qt
        // warns of a connection still in use if a handle to it is left.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-openkj"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery query(db);
        query.exec(QStringLiteral("CREATE TABLE rotationSingers(singerid INTEGER PRIMARY KEY AUTOINCREMENT, "
                                  "name COLLATE NOCASE UNIQUE, position INTEGER NOT NULL, regular LOGICAL DEFAULT(0), "
                                  "regularid INTEGER, addts TIMESTAMP)"));
        query.exec(QStringLiteral("CREATE TABLE queueSongs(qsongid INTEGER PRIMARY KEY AUTOINCREMENT, singer INT, "
                                  "song INTEGER NOT NULL, artist INT, title INT, discid INT, path INT, keychg INT, "
                                  "played LOGICAL DEFAULT(0), position INT)"));
        query.exec(QStringLiteral("PRAGMA user_version = 106"));
        // One transaction around all the inserts: for 1000 singers that is 6000 rows in one
        // commit, where SQLite would otherwise commit each row by itself.
        db.transaction();
        for (qint64 singer = 1; singer <= state.range(0); ++singer) {
            // Ids are given outright, from 1, so that the songs below can name their singer;
            // positions start at 0, so singer 1 stands at position 0.
            query.exec(QStringLiteral("INSERT INTO rotationSingers (singerid, name, position) VALUES (%1, 'Singer %1', %2)")
                           .arg(singer)
                           .arg(singer - 1));
            // Songs 0, 1 and 2 get played = 0, songs 3 and 4 get played = 1.
            for (int song = 0; song < 5; ++song)
                query.exec(QStringLiteral("INSERT INTO queueSongs (singer, song, played, position) VALUES (%1, 1, %2, %3)")
                               .arg(singer)
                               .arg(song >= 3 ? 1 : 0)
                               .arg(song));
        }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-openkj"));
    for (auto _ : state) {
        // Only this loop is timed, not the filling of the tables above. The call gets just the
        // path, so whatever it does to reach the file counts too.
        const OpenKjRotation found = ReadOpenKjRotation(path);
        // A look that fails or finds too few singers would give a flattering time, so it turns the
        // run into an error.
        if (!found.why.isEmpty() || qint64(found.singers.size()) != state.range(0))
            state.SkipWithError("the rotation was not read");
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_OpenKjLook)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
