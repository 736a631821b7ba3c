// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "keeping/list_state.h"
#include "keeping/follower.h"

// A list file that another program writes, such as a karaoke program's
// singer rotation, followed for the ticker: read as "Ticker.txt" is read
// (its encodings, size limit and link rule), never written, and followed by
// the rule of every file another program writes (Follower). A file that goes
// or cannot be read keeps the last list on the ticker.
class FollowedList : public QObject {
public:
    using State = ListState;

    // `changed` is called whenever Entries() or the state changes.
    FollowedList(QObject *parent, std::function<void()> changed, Follower::Options options = {});

    // Follows the file at `path` (absolute, or relative to the working
    // folder) from now on, read at once; an empty path stops following and
    // empties the list.
    void Follow(const QString &path);
    const QString &Path() const { return path; }
    State Now() const { return state; }
    // Why the file is not read, with Unreadable.
    const QString &Why() const { return why; }
    // The list's lines for the ticker; empty when there is none.
    const QStringList &Entries() const { return entries; }
    // Calls `looked` after each look at the file has been taken note of.
    void OnLooked(Follower::Looked looked) { follower.OnLooked(std::move(looked)); }

private:
    // What a look found, taken: the state and the entries it gives.
    void Take(const Sighting &seen);

    std::function<void()> changed;
    QString path;
    State state = State::NotFollowed;
    QString why;
    QStringList entries;
    Follower follower;
};
