// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/known_file.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "platform/platform.h"
#include "store/whole_file.h"

namespace {

// The coarsest clock of a file system the host may use: FAT on a USB stick.
constexpr qint64 coarsest_tick_ns = 2'000'000'000;

}  // namespace

FileStamp StampOf(const QString &path)
{
    const FileFacts facts = ThePlatform().Stamp(path);
    return {facts.exists, facts.id, facts.size, facts.modified_ns};
}

Sighting Look(const QString &path)
{
    Sighting seen;
    seen.seen_ns = QDateTime::currentMSecsSinceEpoch() * 1'000'000;
    // Stamp first: a change between the two shows as a stamp that differs
    // at the next look.
    seen.stamp = StampOf(path);
    if (seen.stamp.exists)
        seen.bytes = ReadWholeFile(path);
    return seen;
}

StampCheck CheckStamp(const Sighting &seen, const FileStamp &now)
{
    if (!(seen.stamp == now))
        return StampCheck::Changed;
    if (!now.exists)
        return StampCheck::Same;
    return now.modified_ns + coarsest_tick_ns >= seen.seen_ns ? StampCheck::CompareBytes : StampCheck::Same;
}

bool StillAsSeen(const Sighting &seen, const QString &path)
{
    switch (CheckStamp(seen, StampOf(path))) {
    case StampCheck::Same:
        return true;
    case StampCheck::Changed:
        return false;
    case StampCheck::CompareBytes:
        break;
    }
    return ReadWholeFile(path) == seen.bytes;
}
