// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "store/openkj_database.h"

// Who sings now and who comes next, as hosts want it on the strip: the next
// few singers first, and only those who have a song waiting.

struct NextSingers {
    // Nothing when nobody sings.
    std::optional<QString> now;
    QStringList next;
    bool operator==(const NextSingers &) const = default;
};

// The rotation read from its start after the current singer's place and
// round again, without the singers who have nothing waiting (left out of the
// numbering too), at most `wanted` of them. The current singer (by id; one
// not in the rotation is nobody) sings now whatever their songs say: theirs
// is marked sung as it starts.
NextSingers FromRotation(std::vector<RotationSinger> rotation, qint64 current_id, int wanted);

// A queue of songs in play order, by the names of those who sing them: each
// singer once, in the order of their first song, at most `wanted`.
NextSingers FromQueue(const QStringList &song_singers, const std::optional<QString> &now, int wanted);

// The strip's text: "Now singing: Bob • Up next: 1) Sally 2) Tom", without
// the first part while nobody sings, and "Up next: nobody yet" while nobody
// waits. Names come as one line each, their blanks and line ends as single
// blanks.
QString SingersText(const NextSingers &singers);
