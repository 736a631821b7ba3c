// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "platform/file_stamp.h"

// What the program knows of a file on disk, so that it never writes over a
// version it has not looked at: another program may replace the file at any
// moment.


// One stat, following links; never opens the file.
FileStamp StampOf(const QString &path);

// What a look at a file found: its stamp, taken before its bytes were read,
// and the bytes (nothing when absent or not readable as a file of ours).
// `seen_ns` is the wall-clock time of the stamp.
struct Sighting {
    enum class Found {
        Read,        // `bytes` hold the file
        Missing,     // no file there, or none the program may see
        Unreadable,  // a regular file that could not be read, `why`
        TooLarge,    // a regular file larger than any of ours, `why`
        NotAFile,    // a folder, a device, a link not followed, `why`
    };
    FileStamp stamp;
    std::optional<QByteArray> bytes;
    qint64 seen_ns = 0;
    Found found = Found::Missing;
    QString why = {};
    // The stamp had moved once the bytes were read: a writer was busy.
    bool moved_while_read = false;
};

// One look: the stamp, and the bytes when there is a file of ours.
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
