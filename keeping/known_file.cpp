// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "keeping/known_file.h"

#include <QDateTime>
#include <QFileInfo>

#include "platform/platform_files.h"
#include "store/whole_file.h"

namespace {

// Until when a same-size rewrite may keep every field of the stamp: the
// time on disk is the file system's clock cut to its tick, and that clock
// may run behind the wall clock that dates the sighting. So a rewrite after
// the sighting can still fall in the tick of the last write while the
// sighting is no more than the tick plus that lag after the time on disk.
// The coarsest tick is FAT's on a USB stick, two seconds. The lag is a few
// milliseconds on a local disk, whose clock is the system's coarse one, and
// can be seconds on a file server; ten seconds leaves room for both. (A
// clock ahead only puts the time on disk later, which this covers.)
constexpr qint64 coarsest_tick_ns = 2'000'000'000;
constexpr qint64 largest_clock_lag_ns = 10'000'000'000;

bool StampMayMissARewrite(qint64 modified_ns, qint64 seen_ns)
{
    return seen_ns <= modified_ns + coarsest_tick_ns + largest_clock_lag_ns;
}

}  // namespace

FileStamp StampOf(const QString &path)
{
    return TheFiles().Stamp(path);
}

Sighting Look(const QString &path)
{
    Sighting seen;
    seen.seen_ns = QDateTime::currentMSecsSinceEpoch() * 1'000'000;
    // Stamp first: a change between the two shows as a stamp that differs
    // at the next look.
    seen.stamp = StampOf(path);
    if (!seen.stamp.exists)
        return seen;
    seen.bytes = ReadWholeFile(path, &seen.why);
    seen.moved_while_read = !(StampOf(path) == seen.stamp);
    if (seen.bytes)
        seen.found = Sighting::Found::Read;
    else if (!QFileInfo(path).isFile())
        seen.found = Sighting::Found::NotAFile;
    else if (LargerThanAFile(seen.stamp.size))
        seen.found = Sighting::Found::TooLarge;
    else
        seen.found = Sighting::Found::Unreadable;
    return seen;
}

StampCheck CheckStamp(const Sighting &seen, const FileStamp &now)
{
    if (!(seen.stamp == now))
        return StampCheck::Changed;
    if (!now.exists)
        return StampCheck::Same;
    return StampMayMissARewrite(now.modified_ns, seen.seen_ns) ? StampCheck::CompareBytes : StampCheck::Same;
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
