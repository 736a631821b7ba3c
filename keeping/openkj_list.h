// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QThreadPool>
#include <QTimer>
#include <chrono>
#include <optional>

#include "keeping/known_file.h"
#include "keeping/rotation_source.h"

struct OpenKjRotation;

// OpenKJ's rotation from its database and the settings file that names the
// singer singing now. Both files are only ever stat'ed between looks (a
// watch would follow the settings file's old copy, renamed away at every
// save); a look is taken once both have been still, since OpenKJ writes the
// new singer's name a few milliseconds before or after the rotation, or
// while they never are, after a longest wait; and at most every two seconds.
// The database is read on a worker thread.
class OpenKjList : public RotationSource {
public:
    // `settings`, when given, is the settings file to read instead of the
    // one OpenKJ keeps beside the database or in the user's settings.
    OpenKjList(QObject *parent, std::function<void()> changed, QString settings = {});
    ~OpenKjList() override;

    void Follow(const QString &database, int wanted) override;
    QString Kind() const override { return QStringLiteral("OpenKJ database"); }
    const QString &SettingsFile() const { return settings; }

    // The settings file OpenKJ keeps with the database at `database`.
    static QString SettingsFor(const QString &database);
    // Where OpenKJ keeps its database on this system, the likeliest first.
    static QStringList DefaultDatabases();

    // How often the files are stat'ed, how long both must have been still
    // and how long at least between two looks.
    static constexpr std::chrono::milliseconds stat_every{250};
    static constexpr std::chrono::milliseconds still_for{500};
    static constexpr std::chrono::milliseconds look_every{2000};
    static constexpr std::chrono::milliseconds longest_wait{5000};

private:
    using Clock = std::chrono::steady_clock;
    void Poll();
    void Look();
    void Took(const OpenKjRotation &found, qint64 current, FileStamp database_then, FileStamp settings_then);
    // Which Follow a read belongs to: another's finding is dropped.
    quint64 following = 0;

    const QString given_settings;
    QString settings;
    QTimer poll_timer;
    FileStamp database_stamp;
    FileStamp settings_stamp;
    // A change not yet read, since when, and when a file last moved.
    bool pending = false;
    std::optional<Clock::time_point> waiting_since;
    bool reading = false;
    Clock::time_point last_move;
    std::optional<Clock::time_point> last_look;
    // Last, so that it is gone first: a read still running is waited for.
    QThreadPool reader;
};
