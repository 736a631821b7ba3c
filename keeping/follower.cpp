// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "keeping/follower.h"

#include <QHashFunctions>
#include <algorithm>

void Stillness::Start(const FileStamp &stamp, Clock::time_point now)
{
    watched = stamp;
    waiting_since.reset();
    last_move = last_read = now;
    relook = false;
}

void Stillness::Stir(Clock::time_point now)
{
    last_move = now;
    if (!waiting_since)
        waiting_since = now;
}

bool Stillness::Due(const FileStamp &stamp, Clock::time_point now)
{
    if (!(stamp == watched)) {
        watched = stamp;
        Stir(now);
    }
    if (now - last_read < at_most_every)
        return false;
    if (!waiting_since)
        return relook && now - last_read >= relook_every;
    const auto still = now - last_move;
    // A file read at most so often: the longest wait begins once a read may
    // come, or a write begun just before would be read half-way through.
    const auto since =
        at_most_every > Duration{0} ? std::max(*waiting_since, last_read + at_most_every) : *waiting_since;
    return still >= still_for || now - since >= longest_wait;
}

bool Stillness::Taken(const Sighting &seen, Clock::time_point now)
{
    last_read = now;
    // Moved since the stamp that called for the read, or while it was read:
    // a writer half-way through, looked at again once the stamp shows it.
    if (seen.moved_while_read || !(seen.stamp == watched)) {
        if (!waiting_since)
            waiting_since = now;
        return false;
    }
    // A look that reads the file its own way brings no bytes: no empty file.
    if (seen.found == Sighting::Found::Read && seen.bytes && seen.bytes->isEmpty() && now - last_move < longest_wait) {
        if (!waiting_since)
            waiting_since = now;
        return false;
    }
    Took(seen, now);
    return true;
}

void Stillness::Took(const Sighting &seen, Clock::time_point now)
{
    last_read = now;
    // A new stamp is a move that the next poll is not to see again.
    if (!(seen.stamp == watched)) {
        watched = seen.stamp;
        last_move = now;
    }
    waiting_since.reset();
    // A size moves the stamp, so a file too large heals by itself.
    relook = seen.found == Sighting::Found::Unreadable || seen.found == Sighting::Found::NotAFile;
}

Follower::Follower(QObject *parent, Seen on_found, Options with)
    : QObject(parent), found(std::move(on_found)), options(std::move(with)), rule(options.at_most_every)
{
    pool.setMaxThreadCount(1);
    poll_timer.setInterval(options.poll_every);
    connect(&poll_timer, &QTimer::timeout, this, &Follower::Poll);
}

Follower::~Follower()
{
    pool.waitForDone();
}

void Follower::Follow(const QString &file, const FileStamp &as_of, const QStringList &with)
{
    path = file;
    companions = with;
    rule.Start(WithCompanions(as_of), Now());
    if (path.isEmpty())
        poll_timer.stop();
    else
        poll_timer.start();
}

void Follower::Stir()
{
    rule.Stir(Now());
}

void Follower::Took(const Sighting &seen)
{
    Sighting as_compared = seen;
    as_compared.stamp = WithCompanions(seen.stamp);
    rule.Took(as_compared, Now());
}

FileStamp Follower::WithCompanions(FileStamp stamp) const
{
    for (const QString &other : companions) {
        const FileStamp more = StampOf(other);
        stamp.id = qHashMulti(0, stamp.id, more.exists, more.id, more.size, more.modified_ns);
    }
    return stamp;
}

void Follower::Poll()
{
    // The stamp a look brings back is the one compared next.
    if (path.isEmpty() || looking)
        return;
    if (rule.Due(WithCompanions(StampOf(path)), Now()))
        Start(true);
}

void Follower::LookNow()
{
    if (looking) {
        look_now = true;
        return;
    }
    Start(false);
}

void Follower::Start(bool by_rule)
{
    looking = true;
    const QString looked_at = path;
    auto seen = [this, by_rule, looked_at](const Sighting &sighting) {
        // Another file's look is no news of this one.
        Arrived(looked_at == path ? &sighting : nullptr, by_rule);
    };
    if (options.look) {
        options.look(path, std::move(seen));
        return;
    }
    pool.start([this, looked_at, seen = std::move(seen)] {
        QMetaObject::invokeMethod(this, [sighting = Look(looked_at), seen] { seen(sighting); },
                                  Qt::QueuedConnection);
    });
}

void Follower::Arrived(const Sighting *seen, bool by_rule)
{
    looking = false;
    bool taken = false;
    if (seen && !path.isEmpty()) {
        // The companions as they are now: one that moved since the look
        // calls for another.
        Sighting as_compared = *seen;
        as_compared.stamp = WithCompanions(seen->stamp);
        if (!by_rule)
            rule.Took(as_compared, Now());
        taken = !by_rule || rule.Taken(as_compared, Now());
        if (taken)
            found(*seen);
    }
    if (look_now) {
        look_now = false;
        Start(false);
    }
    if (seen) {
        for (const auto &looked : on_looked)
            looked(*seen, taken);
    }
}
