// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "keeping/rotation_source.h"

#include <algorithm>

#include "ticker/text_prep.h"

// Holds what a rotation source last found: Restart() resets it for a new place, and Found() takes
// in each look, calling changed() only when the state, reason or entries differ.
RotationSource::RotationSource(QObject *parent, std::function<void()> on_change)
    : QObject(parent), changed(std::move(on_change))
{
}

void RotationSource::Restart(const QString &place, int singers)
{
    where = place;
    wanted = std::clamp(singers, fewest_singers, most_singers);
    entries.clear();
    why.clear();
    state = place.isEmpty() ? State::NotFollowed : State::Followed;
    // Called without a comparison, so following the same place again is reported too.
    changed();
}

void RotationSource::Found(State now, const QString &reason, const std::optional<NextSingers> &singers)
{
    const State was = state;
    const QString was_why = why;
    const QStringList was_entries = entries;
    state = now;
    why = reason;
    if (singers)
        entries = TickerEntries(SingersText(*singers));
    if (state != was || why != was_why || entries != was_entries)
        changed();
}
