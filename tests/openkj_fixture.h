// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// OpenKJ's files as OpenKJ writes them, for the tests that read them.

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <gtest/gtest.h>
#include <vector>

#include "folder_helpers.h"

// OpenKJ's tables as its release makes them.
inline const char *const openkj_tables[] = {
    "CREATE TABLE rotationSingers(singerid INTEGER PRIMARY KEY AUTOINCREMENT, name COLLATE NOCASE UNIQUE, "
    "position INTEGER NOT NULL, regular LOGICAL DEFAULT(0), regularid INTEGER, addts TIMESTAMP)",
    "CREATE TABLE queueSongs(qsongid INTEGER PRIMARY KEY AUTOINCREMENT, singer INT, song INTEGER NOT NULL, "
    "artist INT, title INT, discid INT, path INT, keychg INT, played LOGICAL DEFAULT(0), position INT)",
    "CREATE TABLE dbSongs(songid INTEGER PRIMARY KEY AUTOINCREMENT, Artist COLLATE NOCASE, Title COLLATE NOCASE, "
    "DiscId COLLATE NOCASE, Duration INTEGER, path VARCHAR(700) NOT NULL UNIQUE, filename COLLATE NOCASE, "
    "searchstring TEXT, plays INT DEFAULT(0), lastplay TIMESTAMP)",
};

// A singer as the host sees them in OpenKJ: songs still to sing, songs sung.
struct Singer {
    qint64 id;
    QString name;
    int unplayed = 1;
    int played = 0;
};

// OpenKJ's side of the files: a connection of its own, as OpenKJ opens it
// (rollback journal, synchronous=OFF, Qt's 5 s wait), on the thread that
// makes it.
class OpenKj {
public:
    OpenKj(const QString &database, const QString &settings)
        : name(QStringLiteral("openkj-%1").arg(quintptr(this))), settings_file(settings)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(database);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
        Run("PRAGMA synchronous = OFF");
    }
    ~OpenKj()
    {
        QSqlDatabase::database(name).close();
        QSqlDatabase::removeDatabase(name);
    }

    bool Run(const QString &statement)
    {
        QSqlQuery query(QSqlDatabase::database(name));
        const bool done = query.exec(statement);
        EXPECT_TRUE(done) << statement.toStdString() << ": " << query.lastError().text().toStdString();
        return done;
    }
    void Make(int version = 106)
    {
        for (const char *table : openkj_tables)
            Run(QString::fromLatin1(table));
        Run(QStringLiteral("PRAGMA user_version = %1").arg(version));
    }

    // A reorder as OpenKJ makes it: every singer deleted, then each inserted
    // at its place, in one transaction; their songs beside them. Then the
    // settings file, as Qt writes it, names the singer singing now.
    void Rotate(const std::vector<Singer> &rotation, qint64 current)
    {
        QSqlDatabase db = QSqlDatabase::database(name);
        ASSERT_TRUE(db.transaction());
        Run(QStringLiteral("DELETE FROM rotationSingers"));
        Run(QStringLiteral("DELETE FROM queueSongs"));
        for (size_t i = 0; i < rotation.size(); ++i) {
            const Singer &s = rotation[i];
            QSqlQuery insert(db);
            insert.prepare(QStringLiteral("INSERT INTO rotationSingers (singerid, name, position, regular, addts) "
                                          "VALUES (?, ?, ?, 0, CURRENT_TIMESTAMP)"));
            insert.addBindValue(s.id);
            insert.addBindValue(s.name);
            insert.addBindValue(qint64(i));
            ASSERT_TRUE(insert.exec()) << insert.lastError().text().toStdString();
            for (int song = 0; song < s.unplayed + s.played; ++song) {
                QSqlQuery queued(db);
                queued.prepare(QStringLiteral("INSERT INTO queueSongs (singer, song, played, position) "
                                              "VALUES (?, 1, ?, ?)"));
                queued.addBindValue(s.id);
                queued.addBindValue(song >= s.unplayed);
                queued.addBindValue(song);
                ASSERT_TRUE(queued.exec()) << queued.lastError().text().toStdString();
            }
        }
        ASSERT_TRUE(db.commit());
        Current(current);
    }
    void Current(qint64 id)
    {
        QDir().mkpath(QFileInfo(settings_file).absolutePath());
        ReplaceFile(settings_file, "[General]\nalertTxtColor=@Variant(\\0\\0\\0\\x43\\x1)\ncurrentRotationPosition="
                                       + QByteArray::number(id) + "\nrotationShowNextSong=false\n");
    }

private:
    const QString name;
    const QString settings_file;
};


// OpenKJ's settings file where OpenKJ keeps it, for one test: in the user's
// settings folder on Linux, here the scratch folder's.
class HomeHere {
public:
    HomeHere() : had_home(qEnvironmentVariableIsSet("HOME")), home(qgetenv("HOME"))
    {
        qputenv("HOME", QDir::currentPath().toLocal8Bit());
    }
    ~HomeHere() { had_home ? qputenv("HOME", home) : qunsetenv("HOME"); }

private:
    const bool had_home;
    const QByteArray home;
};
