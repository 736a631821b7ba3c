// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "keeping/next_singers.h"

#include <algorithm>

// Turns singers into one line of text for the strip: FromRotation and FromQueue each build a
// NextSingers, from a stored rotation or from a queue of songs, and SingersText writes it out. The
// functions keep no state between calls, and the list is empty when `wanted` is zero.
NextSingers FromRotation(std::vector<RotationSinger> rotation, qint64 current_id, int wanted)
{
    // Positions as the program keeps them, ties by id, so that a rotation
    // read twice reads the same.
    std::stable_sort(rotation.begin(), rotation.end(), [](const RotationSinger &a, const RotationSinger &b) {
        return a.position != b.position ? a.position < b.position : a.id < b.id;
    });
    NextSingers singers;
    const auto current = std::find_if(rotation.begin(), rotation.end(),
                                      [&](const RotationSinger &s) { return s.id == current_id; });
    size_t start = 0;
    if (current != rotation.end()) {
        singers.now = current->name;
        start = size_t(current - rotation.begin()) + 1;
    }
    // One full round at most. With three places and the current singer at index 1, `start` is 2
    // and the visits go 2, 0, 1. A current singer in last place makes `start` the size, which the
    // remainder brings back to 0; an empty rotation never reaches the division.
    for (size_t i = 0; i < rotation.size() && singers.next.size() < wanted; ++i) {
        const RotationSinger &s = rotation[(start + i) % rotation.size()];
        if (s.id != current_id && s.unplayed > 0)
            singers.next.append(s.name);
    }
    return singers;
}

NextSingers FromQueue(const QStringList &song_singers, const std::optional<QString> &now, int wanted)
{
    NextSingers singers{now, {}};
    for (const QString &given : song_singers) {
        if (singers.next.size() >= wanted)
            break;
        // One singer however the name's blanks fall; a song without a
        // name names nobody.
        const QString name = given.simplified();
        if (!name.isEmpty() && !singers.next.contains(name))
            singers.next.append(name);
    }
    return singers;
}

QString SingersText(const NextSingers &singers)
{
    QString text;
    if (singers.now)
        text = QStringLiteral("Now singing: %1 \u2022 ").arg(singers.now->simplified());
    if (singers.next.isEmpty())
        return text + QStringLiteral("Up next: nobody yet");
    text += QStringLiteral("Up next:");
    // Both values go in with one call, so a name that holds "%1" stays as it is.
    for (qsizetype i = 0; i < singers.next.size(); ++i)
        text += QStringLiteral(" %1) %2").arg(QString::number(i + 1), singers.next[i].simplified());
    return text;
}
