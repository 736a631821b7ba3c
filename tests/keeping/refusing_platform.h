// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMutex>
#include <QSet>

#include "fake_platform.h"

// Reads of the files named refused as the system refuses a file without
// read rights, with neither the file nor its stamp touched: what a chmod
// does, and what no test running as root can do with a chmod.
class RefusingPlatform : public FakePlatform {
public:
    void Refuse(const QString &path, bool refuse)
    {
        const QMutexLocker locked(&lock);
        if (refuse)
            refused.insert(path);
        else
            refused.remove(path);
    }
    std::optional<QByteArray> ReadWholeFile(const QString &path, FileLimit limit, QString *why) override
    {
        {
            const QMutexLocker locked(&lock);
            if (refused.contains(path)) {
                if (why)
                    *why = QStringLiteral("Permission denied");
                return std::nullopt;
            }
        }
        return FakePlatform::ReadWholeFile(path, limit, why);
    }

private:
    QMutex lock;
    QSet<QString> refused;
};
