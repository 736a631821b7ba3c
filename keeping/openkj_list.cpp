// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "keeping/openkj_list.h"

#include "platform/openkj_places.h"
#include "store/openkj_database.h"
#include "store/whole_file.h"

OpenKjList::OpenKjList(QObject *parent, std::function<void()> on_change, QString settings_file)
    : RotationSource(parent, std::move(on_change)), given_settings(std::move(settings_file))
{
    reader.setMaxThreadCount(1);
    poll_timer.setInterval(stat_every);
    connect(&poll_timer, &QTimer::timeout, this, &OpenKjList::Poll);
}

OpenKjList::~OpenKjList()
{
    poll_timer.stop();
    reader.waitForDone();
}

QString OpenKjList::SettingsFor(const QString &database)
{
    return OpenKjSettingsFor(database);
}

QStringList OpenKjList::DefaultDatabases()
{
    return OpenKjDatabasePlaces();
}

void OpenKjList::Follow(const QString &database, int singers)
{
    poll_timer.stop();
    ++following;
    reading = false;
    pending = false;
    waiting_since.reset();
    last_look.reset();
    settings = database.isEmpty() ? QString() : given_settings.isEmpty() ? SettingsFor(database) : given_settings;
    Restart(database, singers);
    if (database.isEmpty())
        return;
    database_stamp = StampOf(database);
    settings_stamp = StampOf(settings);
    poll_timer.start();
    Look();
}

void OpenKjList::Poll()
{
    const Clock::time_point now = Clock::now();
    const FileStamp database_now = StampOf(Where());
    const FileStamp settings_now = StampOf(settings);
    if (!(database_now == database_stamp) || !(settings_now == settings_stamp)) {
        database_stamp = database_now;
        settings_stamp = settings_now;
        last_move = now;
        pending = true;
        if (!waiting_since)
            waiting_since = now;
    }
    // A database that could not be read (locked, cut short, not allowed) is
    // tried again without a write: a lock or a permission changes no stamp.
    const bool retry = Now() == State::Missing || Now() == State::Unreadable;
    const bool still = now - last_move >= still_for || (waiting_since && now - *waiting_since >= longest_wait);
    if ((pending || retry) && !reading && still && (!last_look || now - *last_look >= look_every))
        Look();
}

void OpenKjList::Look()
{
    reading = true;
    pending = false;
    last_look = Clock::now();
    const FileStamp database_then = database_stamp;
    const FileStamp settings_then = settings_stamp;
    // Small, and read as the host's own files are; the database, on the reader.
    const auto settings_text = ReadWholeFile(settings);
    const qint64 current = settings_text ? OpenKjCurrentSinger(*settings_text) : -1;
    reader.start([this, database = Where(), current, database_then, settings_then, look = following] {
        const OpenKjRotation found = ReadOpenKjRotation(database);
        QMetaObject::invokeMethod(
            this,
            [this, found, current, database_then, settings_then, look] {
                if (look == following)
                    Took(found, current, database_then, settings_then);
            },
            Qt::QueuedConnection);
    });
}

void OpenKjList::Took(const OpenKjRotation &found, qint64 current, FileStamp database_then, FileStamp settings_then)
{
    reading = false;
    // Either file written while it was read: the two may not go together,
    // so the next still moment is read instead.
    if (!(StampOf(Where()) == database_then) || !(StampOf(settings) == settings_then)) {
        pending = true;
        return;
    }
    waiting_since.reset();
    if (found.missing) {
        Found(State::Missing, {});
        return;
    }
    if (!found.why.isEmpty()) {
        Found(State::Unreadable, found.why);
        return;
    }
    const QString note = found.version == openkj_known_version
                             ? QString()
                             : QStringLiteral("database version %1, not seen before").arg(found.version);
    Found(State::Followed, note, FromRotation(found.singers, current, Wanted()));
}
