// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>

#include "keeping/known_file.h"

// A list file that another program writes, such as a karaoke program's
// singer rotation, followed for the ticker: read as "Ticker.txt" is read
// (its encodings, size limit and link rule), never written. A writer may
// write in place (truncate, then write) or rename a new file in; a text is
// taken once the file has been still for a moment, or, while the writer
// keeps writing, once a whole read finds the file unchanged and not empty.
// A file that goes or cannot be read keeps the last list on the ticker.
class FollowedList : public QObject {
public:
    enum class State { NotFollowed, Followed, Missing, Unreadable };

    // `changed` is called whenever Entries() or the state changes.
    FollowedList(QObject *parent, std::function<void()> changed);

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

    // A look at the file: a change is read once the file has been still
    // this long...
    static constexpr std::chrono::milliseconds still_for{200};
    // ...or, while it keeps changing, after this long at most.
    static constexpr std::chrono::milliseconds longest_wait{1000};

private:
    using Clock = std::chrono::steady_clock;
    void Poll();
    // Reads the file; false when the read is to be tried again at the next
    // look (changed while read, or empty while the writer is busy).
    bool Read(bool still);

    std::function<void()> changed;
    QString path;
    State state = State::NotFollowed;
    QString why;
    QStringList entries;
    QTimer poll_timer;
    FileStamp watched;
    // Since when a change waits to be read, and when the stamp last moved.
    std::optional<Clock::time_point> waiting_since;
    Clock::time_point last_move;
};
