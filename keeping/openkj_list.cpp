// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "keeping/openkj_list.h"

#include "platform/openkj_places.h"
#include "store/whole_file.h"

// Reads a rotation database and its settings file on a worker thread and turns them into the list
// of singers. Follow sets the paths and asks for a look; the follower calls Look, whose job posts
// its result back to this object's thread, into `last` and then to the follower's callback. Took
// reports a state through Found, or stirs the follower when a file has moved.
OpenKjList::OpenKjList(QObject *parent, std::function<void()> on_change, QString settings_file,
                       Follower::Options options)
    : RotationSource(parent, std::move(on_change)), given_settings(std::move(settings_file)),
      follower(this, [this](const Sighting &seen) { Took(seen); }, WithLooks(std::move(options)))
{
    // The driver is found here, on the main thread, and only opened on the
    // reader: see FindOpenKjDriver.
    FindOpenKjDriver();
    reader.setMaxThreadCount(1);
}

OpenKjList::~OpenKjList()
{
    // A running job uses this object, so it has to end before any member goes. Results already
    // posted are dropped by Qt with their receiver.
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

Follower::Options OpenKjList::WithLooks(Follower::Options options)
{
    options.at_most_every = look_every;
    options.look = [this](const QString &database, Follower::Seen seen) { Look(database, std::move(seen)); };
    return options;
}

void OpenKjList::Follow(const QString &database, int singers)
{
    settings = database.isEmpty() ? QString() : given_settings.isEmpty() ? SettingsFor(database) : given_settings;
    Restart(database, singers);
    if (database.isEmpty()) {
        follower.Follow({}, {});
        return;
    }
    // Rollback journal: there while a write is under way, gone at its commit.
    follower.Follow(database, StampOf(database), {settings, database + QStringLiteral("-journal")});
    follower.LookNow();
}

void OpenKjList::Look(const QString &database, Follower::Seen seen)
{
    // The paths are copied into the job, so a later Follow can change `settings` while it runs.
    reader.start([this, database, settings_file = settings, seen = std::move(seen)] {
        Sighting sighting;
        Read read;
        // Both stamps come before both reads and are compared again after them, so that a write in
        // between can show as a different stamp.
        sighting.stamp = StampOf(database);
        read.settings_then = StampOf(settings_file);
        const auto settings_text = ReadWholeFile(settings_file);
        // Settings that cannot be read are no failure: with -1, an id no singer is expected to
        // have, the rotation is listed from its first place with nobody singing.
        read.current = settings_text ? OpenKjCurrentSinger(*settings_text) : -1;
        read.rotation = ReadOpenKjRotation(database);
        sighting.found = read.rotation.missing        ? Sighting::Found::Missing
                         : read.rotation.why.isEmpty() ? Sighting::Found::Read
                                                       : Sighting::Found::Unreadable;
        sighting.why = read.rotation.why;
        sighting.moved_while_read =
            !(StampOf(database) == sighting.stamp) || !(StampOf(settings_file) == read.settings_then);
        QMetaObject::invokeMethod(
            this,
            [this, sighting, read = std::move(read), seen] {
                // Written here, on the thread that reads it, and before `seen`, since Took takes
                // the rotation from `last` and not from the sighting.
                last = read;
                seen(sighting);
            },
            Qt::QueuedConnection);
    });
}

void OpenKjList::Took(const Sighting &seen)
{
    // Either file written while it was read, or since: the two may not go
    // together, so the next still moment is read instead.
    if (seen.moved_while_read || !(StampOf(Where()) == seen.stamp) || !(StampOf(settings) == last.settings_then)) {
        follower.Stir();
        return;
    }
    const OpenKjRotation &found = last.rotation;
    if (found.missing) {
        Found(State::Missing, {});
        return;
    }
    if (!found.why.isEmpty()) {
        Found(State::Unreadable, found.why);
        return;
    }
    // An unknown version is no failure either: the singers are still passed on, with the note
    // beside them.
    const QString note = found.version == openkj_known_version
                             ? QString()
                             : QStringLiteral("database version %1, not seen before").arg(found.version);
    Found(State::Followed, note, FromRotation(found.singers, last.current, Wanted()));
}
