// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "keeping/followed_list.h"

#include "keeping/list_rule.h"
#include "store/message_file.h"
#include "ticker/text_prep.h"

FollowedList::FollowedList(QObject *parent, std::function<void()> on_change)
    : QObject(parent), changed(std::move(on_change))
{
    // One stat a look, never an open: a FIFO or a device holds nothing up.
    // No watch on the folder, which on Windows would hold it open.
    poll_timer.setInterval(100);
    connect(&poll_timer, &QTimer::timeout, this, &FollowedList::Poll);
}

void FollowedList::Follow(const QString &file)
{
    path = file;
    waiting_since.reset();
    // Another file's list is not this one's.
    entries.clear();
    state = State::NotFollowed;
    why.clear();
    if (path.isEmpty()) {
        poll_timer.stop();
        changed();
        return;
    }
    poll_timer.start();
    watched = StampOf(path);
    // Read at once, whatever it holds (a placeholder leaves the list empty);
    // the state it finds is news.
    Read(true);
}

void FollowedList::Poll()
{
    const Clock::time_point now = Clock::now();
    if (const FileStamp stamp = StampOf(path); !(stamp == watched)) {
        watched = stamp;
        last_move = now;
        if (!waiting_since)
            waiting_since = now;
    }
    if (!waiting_since)
        return;
    const bool still = now - last_move >= still_for;
    if ((still || now - *waiting_since >= longest_wait) && Read(still))
        waiting_since.reset();
}

bool FollowedList::Read(bool still)
{
    const FileStamp before = StampOf(path);
    QString reason;
    const std::optional<QString> text = LoadMessage(path, &reason);
    // A writer half-way through: looked at again soon.
    if (!still && (!(StampOf(path) == before) || (text && text->isEmpty())))
        return false;
    const State was = state;
    const QString was_why = why;
    const QStringList was_entries = entries;
    if (!before.exists) {
        state = State::Missing;
        why.clear();
    } else if (!text) {
        state = State::Unreadable;
        why = reason;
    } else {
        state = State::Followed;
        why.clear();
        if (const auto shown = ShownList(*text))
            entries = shown->isEmpty() ? QStringList() : TickerEntries(*shown);
    }
    if (state != was || why != was_why || entries != was_entries)
        changed();
    return true;
}
