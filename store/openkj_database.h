// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// OpenKJ's own files, read as OpenKJ keeps them and never written: its
// database "openkj.sqlite", whose tables are OpenKJ's business, and its
// settings file, which names the singer who sings now.

// One singer of a karaoke program's rotation.
struct RotationSinger {
    qint64 id = 0;
    QString name;
    qint64 position = 0;
    // Songs of theirs not yet sung.
    qint64 unplayed = 0;
};

// The database's `user_version` that the tables below were seen in.
inline constexpr int openkj_known_version = 106;

// What a look at the database found.
struct OpenKjRotation {
    // Read when `why` is empty; otherwise why not, as the host is told.
    QString why;
    bool missing = false;
    int version = 0;
    std::vector<RotationSinger> singers;
};

// Looks for the SQLite driver among Qt's plugins, on the calling thread;
// false without one. Called on the main thread before the first look: the
// search matches file names with a regular expression, whose thread-local
// stack, made on a reader thread, is destroyed from freed memory when that
// thread ends (mingw frees its emulated thread-locals before their
// destructors run). The crash, in the thread's exit, leaves the thread
// library's lock taken and the program unable to end.
bool FindOpenKjDriver();

// Reads the rotation, each singer with the count of their songs not yet
// sung, in one statement through a connection of its own: read-only, waiting
// at most half a second for OpenKJ's writes, and closed again before it
// returns, so that no lock outlives the look. Any version whose tables have
// the columns read is taken. Safe on any thread once FindOpenKjDriver has
// run on the main one.
OpenKjRotation ReadOpenKjRotation(const QString &path);

// The id of the singer singing now, from the settings file's text: the key
// "currentRotationPosition" of section "General"; -1 (nobody) without it.
qint64 OpenKjCurrentSinger(const QByteArray &settings_text);
