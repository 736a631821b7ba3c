// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// What tells one version of a file from another without reading it: one look
// at the file's entry, never an open.
struct FileStamp {
    bool exists = false;
    quint64 id = 0;  // which file it is: inode and device; on Windows its birth time
    qint64 size = 0;
    qint64 modified_ns = 0;
    bool operator==(const FileStamp &) const = default;
};
