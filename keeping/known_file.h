// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// What the program knows of a file on disk, so that it never writes over a
// version it has not looked at: another program may replace the file at any
// moment.

// What tells one version of a file from another without reading it.
struct FileStamp {
    bool exists = false;
    quint64 id = 0;  // which file it is: inode and device; on Windows its birth time
    qint64 size = 0;
    qint64 modified_ns = 0;
    bool operator==(const FileStamp &) const = default;
};

// One stat, following links; never opens the file.
FileStamp StampOf(const QString &path);

// A file as the program last saw it: its stamp, taken before its bytes were
// read, and the bytes (nothing when absent or not readable as a file of
// ours). `seen_ns` is the wall-clock time of the stamp.
struct Sighting {
    FileStamp stamp;
    std::optional<QByteArray> bytes;
    qint64 seen_ns = 0;
};

Sighting Look(const QString &path);

enum class StampCheck {
    Same,          // the version seen
    Changed,       // another version
    CompareBytes,  // the stamp cannot tell: seen too soon after the time
                   // on disk, within the file system's tick and clock lag
};

// Whether `now` is the file `seen`, by their stamps alone. Times on disk
// come in ticks (two seconds on FAT, a few milliseconds elsewhere) from a
// clock that may run behind the wall clock (by seconds on a file server),
// so a same-size rewrite soon after the sighting may keep every field.
StampCheck CheckStamp(const Sighting &seen, const FileStamp &now);

// True when the file at `path` is still the version `seen`, its bytes read
// again when the stamp cannot tell.
bool StillAsSeen(const Sighting &seen, const QString &path);
