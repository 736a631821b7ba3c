// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/known_file.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "store/whole_file.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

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
    FileStamp stamp;
#ifdef Q_OS_UNIX
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.id = (quint64(info.st_dev) << 40) ^ quint64(info.st_ino);
    stamp.size = info.st_size;
#if defined(Q_OS_DARWIN)
    stamp.modified_ns = qint64(info.st_mtimespec.tv_sec) * 1'000'000'000 + info.st_mtimespec.tv_nsec;
#else
    stamp.modified_ns = qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
#endif
#else
    // Which file it is by its birth time, for want of a better one without a
    // handle: the volume and index would need the file opened, and any
    // handle open on it, however shared, made a rename over the file fail
    // (under wine it did). The limit: Windows hands the birth time of a file
    // just deleted or renamed away to the next file of that name, so a
    // replacement of the same size and time is this same file by its stamp.
    // Only the bytes tell it apart, and they are compared only while the
    // stamp is in doubt (StampMayMissARewrite); later, such a replacement
    // can be written over unseen.
    const QFileInfo info(path);
    if (!info.exists())
        return stamp;
    stamp.exists = true;
    stamp.id = quint64(info.birthTime().toMSecsSinceEpoch());
    stamp.size = info.size();
    stamp.modified_ns = info.lastModified().toMSecsSinceEpoch() * 1'000'000;
#endif
    return stamp;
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
