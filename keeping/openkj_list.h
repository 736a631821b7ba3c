// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QThreadPool>
#include <chrono>

#include "keeping/follower.h"
#include "keeping/rotation_source.h"
#include "store/openkj_database.h"

// OpenKJ's rotation from its database and the settings file that names the
// singer singing now, followed as every file another program writes is:
// the settings file and the database's journal go with the database, so a
// look is taken once all have been still (OpenKJ writes the new singer's
// name a few milliseconds before or after the rotation), and at most every
// two seconds, since a look holds OpenKJ's writes up. The settings file is
// never watched: a watch would follow its old copy, renamed away at every
// save. Both are read on a worker thread, and a read that either file moved
// under is dropped for the next.
class OpenKjList : public RotationSource {
public:
    // `settings`, when given, is the settings file to read instead of the
    // one OpenKJ keeps beside the database or in the user's settings;
    // `options` the follower's clock and poll (its reads are the list's).
    OpenKjList(QObject *parent, std::function<void()> changed, QString settings = {}, Follower::Options options = {});
    ~OpenKjList() override;

    void Follow(const QString &database, int wanted) override;
    QString Kind() const override { return QStringLiteral("OpenKJ database"); }
    const QString &SettingsFile() const { return settings; }
    // Calls `looked` after each look at the files has ended, whatever it found.
    void OnLooked(Follower::Looked looked) { follower.OnLooked(std::move(looked)); }
    // One look at the stamps, as the follower's timer makes it; a look at
    // the files is under way.
    void Poll() { follower.Poll(); }
    bool Looking() const { return follower.Looking(); }

    // The settings file OpenKJ keeps with the database at `database`.
    static QString SettingsFor(const QString &database);
    // Where OpenKJ keeps its database on this system, the likeliest first.
    static QStringList DefaultDatabases();

    // The least time between two looks.
    static constexpr std::chrono::milliseconds look_every{2000};

private:
    // One look at both files, as the worker made it.
    struct Read {
        OpenKjRotation rotation;
        qint64 current = -1;
        FileStamp settings_then;
    };
    // The follower's options with OpenKJ's interval and looks.
    Follower::Options WithLooks(Follower::Options options);
    void Look(const QString &database, Follower::Seen seen);
    void Took(const Sighting &seen);

    const QString given_settings;
    QString settings;
    // The look that has just come back, for Took.
    Read last;
    Follower follower;
    // Last, so that it is gone first: a read still running is waited for.
    QThreadPool reader;
};
