// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMutex>
#include <QSet>

#include "platform/platform.h"
#include "platform/platform_files.h"

// Reads of the files named refused as the system refuses a file without
// read rights, with neither the file nor its stamp touched: what a chmod
// does, and what no test running as root can do with a chmod. Everything
// else is the system's.
class RefusingPlatform : public StandingIn<PlatformFiles> {
public:
    void Refuse(const QString &path, bool refuse)
    {
        const QMutexLocker locked(&lock);
        if (refuse)
            refused.insert(path);
        else
            refused.remove(path);
    }
    std::optional<QByteArray> ReadWholeFile(const QString &path, qint64 largest, FileRefusal *why) override
    {
        {
            const QMutexLocker locked(&lock);
            if (refused.contains(path)) {
                if (why)
                    *why = {FileRefusal::Kind::System, QStringLiteral("Permission denied")};
                return std::nullopt;
            }
        }
        return System().ReadWholeFile(path, largest, why);
    }
    FileStamp Stamp(const QString &path) override { return System().Stamp(path); }
    std::optional<FileRefusal> NotAFileOfOurs(const QString &path, qint64 largest) override
    {
        return System().NotAFileOfOurs(path, largest);
    }
    std::optional<FileRefusal> WriteWholeFile(const QString &path, const QByteArray &bytes, qint64 largest,
                                              const std::function<bool()> &may_replace) override
    {
        return System().WriteWholeFile(path, bytes, largest, may_replace);
    }
    QByteArray AsOnDisk(QByteArray text) override { return System().AsOnDisk(std::move(text)); }
    QString WorkingFolder() override { return System().WorkingFolder(); }

private:
    static PlatformFiles &System() { return SystemPlatform().Files(); }
    QMutex lock;
    QSet<QString> refused;
};
