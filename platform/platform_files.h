// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "platform/file_stamp.h"
#include "platform/platform.h"

// Why a whole file was not read or written, as the system sees it; the words
// the host is given are the program's own (store/whole_file.h).
struct FileRefusal {
    enum class Kind {
        Absent,       // no such file
        NotAFile,     // a folder, a FIFO, a device
        TooLarge,     // larger than the largest asked for
        ForeignLink,  // a link that the link rule does not follow (platform/links.h)
        LeftAsItWas,  // `may_replace` said no
        System,       // the system's own reason, in `reason`
    };
    Kind kind;
    QString reason = {};
    bool operator==(const FileRefusal &) const = default;
};

// Whole files in, whole files out, in the system's own calls: a file is read
// and written in one piece, and only when it is a regular file of at most
// `largest` bytes. Opened by the names given, relative to the working
// folder.
class PlatformFiles {
public:
    virtual ~PlatformFiles() = default;
    // A file's stamp: one look, following links, never opening it.
    virtual FileStamp Stamp(const QString &path) = 0;
    // Why the program neither reads `path` nor writes over it; nothing for a
    // regular file of at most `largest` bytes, or none at all. Never opens
    // the file.
    virtual std::optional<FileRefusal> NotAFileOfOurs(const QString &path, qint64 largest) = 0;
    // The file's bytes, or nothing with the reason in `why`.
    virtual std::optional<QByteArray> ReadWholeFile(const QString &path, qint64 largest, FileRefusal *why) = 0;
    // `bytes`, as they are, as the whole file, or the earlier file kept and
    // the reason. `may_replace`, when given, is asked just before the new
    // file takes the old one's place; false keeps the old one.
    virtual std::optional<FileRefusal> WriteWholeFile(const QString &path, const QByteArray &bytes, qint64 largest,
                                                      const std::function<bool()> &may_replace) = 0;
    // A text's line feeds as the system's line ends.
    virtual QByteArray AsOnDisk(QByteArray text) = 0;
    // The working folder by its full path, as last seen.
    virtual QString WorkingFolder() = 0;
};

// The one in use: the system's, unless a test stands another in.
PlatformFiles &TheFiles();
