// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/platform_files.h"

// Windows' files, in Qt's own calls alone: Windows paths are whole wide
// strings, and its links need rights that other users do not have. Built on
// every system, so that its rules are tested wherever the tests run.
class WinFiles : public PlatformFiles {
public:
    FileStamp Stamp(const QString &path) override;
    std::optional<FileRefusal> NotAFileOfOurs(const QString &path, qint64 largest) override;
    std::optional<QByteArray> ReadWholeFile(const QString &path, qint64 largest, FileRefusal *why) override;
    std::optional<FileRefusal> WriteWholeFile(const QString &path, const QByteArray &bytes, qint64 largest,
                                              const std::function<bool()> &may_replace) override;
    // Line feeds as CR LF.
    QByteArray AsOnDisk(QByteArray text) override;
    QString WorkingFolder() override;
};
