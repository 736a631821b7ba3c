// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "keeping/followed_list.h"

#include "keeping/list_rule.h"
#include "store/message_file.h"
#include "ticker/text_prep.h"

// Turns each sighting of the file into a state, a reason and the ticker's entries. Follow reads
// once itself and hands that to Take; later sightings reach Take through the follower.
FollowedList::FollowedList(QObject *parent, std::function<void()> on_change, Follower::Options options)
    : QObject(parent), changed(std::move(on_change)),
      follower(this, [this](const Sighting &seen) { Take(seen); }, std::move(options))
{
}

void FollowedList::Follow(const QString &file)
{
    path = file;
    // Another file's list is not this one's.
    entries.clear();
    // Take sets some other state whatever it finds, so the first read of a file calls changed()
    // even if its list is empty.
    state = State::NotFollowed;
    why.clear();
    if (path.isEmpty()) {
        follower.Follow({}, {});
        changed();
        return;
    }
    // Read at once, whatever it holds (a placeholder leaves the list empty);
    // the state it finds is news.
    const Sighting seen = Look(path);
    // Follow restarts the rule from this stamp, so Took must come after it: it notes a file that
    // could not be read, to be tried again.
    follower.Follow(path, seen.stamp);
    follower.Took(seen);
    Take(seen);
}

void FollowedList::Take(const Sighting &seen)
{
    const State was = state;
    const QString was_why = why;
    const QStringList was_entries = entries;
    why.clear();
    std::optional<QString> text;
    switch (seen.found) {
    case Sighting::Found::Missing:
        state = State::Missing;
        break;
    case Sighting::Found::Read:
        text = MessageFromFile(*seen.bytes, &why);
        state = text ? State::Followed : State::Unreadable;
        break;
    case Sighting::Found::Unreadable:
    case Sighting::Found::TooLarge:
    case Sighting::Found::NotAFile:
        state = State::Unreadable;
        why = seen.why;
        break;
    }
    // Without text, or when ShownList gives nothing, the entries stay as they were.
    if (text) {
        if (const auto shown = ShownList(*text))
            entries = shown->isEmpty() ? QStringList() : TickerEntries(*shown);
    }
    if (state != was || why != was_why || entries != was_entries)
        changed();
}
