// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/known_file.h"

#include <QDateTime>
#include <QFile>

#include "store/whole_file.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#elif defined(Q_OS_WIN)
#include <QDir>
#include <windows.h>
#endif

namespace {

// The coarsest clock of a file system the host may use: FAT on a USB stick.
constexpr qint64 coarsest_tick_ns = 2'000'000'000;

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
#elif defined(Q_OS_WIN)
    // Which file it is by its volume and index, as an inode is elsewhere: a
    // birth time will not do, as Windows gives a file just renamed or
    // deleted away to the next file of that name. Opened for no access and
    // shared every way, which keeps no one from writing, renaming or
    // deleting it.
    const HANDLE handle =
        CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()), 0,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return stamp;
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = GetFileInformationByHandle(handle, &info);
    CloseHandle(handle);
    if (!known)
        return stamp;
    stamp.exists = true;
    stamp.id = (quint64(info.dwVolumeSerialNumber) << 40)
             ^ ((quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow);
    stamp.size = (qint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    // 100 ns ticks since 1601.
    const quint64 ticks = (quint64(info.ftLastWriteTime.dwHighDateTime) << 32)
                        | info.ftLastWriteTime.dwLowDateTime;
    stamp.modified_ns = (qint64(ticks) - 116'444'736'000'000'000) * 100;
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
