// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "platform/platform.h"

namespace system_file {

// Whole files as the program reads and writes them (see store/whole_file.h),
// in the system's own calls: one implementation a system, chosen by the build.
std::optional<QString> NotAFileOfOurs(const QString &path, FileLimit limit);
std::optional<QByteArray> ReadWholeFile(const QString &path, FileLimit limit, QString *why);
// `bytes` as they are, line ends included.
std::optional<QString> WriteWholeFile(const QString &path, const QByteArray &bytes, FileLimit limit,
                                      const std::function<bool()> &may_replace);
QString WorkingFolder();

}  // namespace system_file

// The face's whole-file calls answered by the system's own, as each system's
// platform does.
class WholeFilesOfTheSystem : public Platform {
public:
    std::optional<QString> NotAFileOfOurs(const QString &path, FileLimit limit) override
    {
        return system_file::NotAFileOfOurs(path, limit);
    }
    std::optional<QByteArray> ReadWholeFile(const QString &path, FileLimit limit, QString *why) override
    {
        return system_file::ReadWholeFile(path, limit, why);
    }
    std::optional<QString> WriteWholeFile(const QString &path, const QByteArray &bytes, FileLimit limit,
                                          const std::function<bool()> &may_replace) override
    {
        return system_file::WriteWholeFile(path, bytes, limit, may_replace);
    }
    QString WorkingFolder() override { return system_file::WorkingFolder(); }
};
