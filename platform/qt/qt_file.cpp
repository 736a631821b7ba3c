// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_file.h"

#include <QFile>

std::nullopt_t Refused(FileRefusal *why, const FileRefusal &reason)
{
    if (why)
        *why = reason;
    return std::nullopt;
}

std::optional<QByteArray> ReadOpened(QFile &file, qint64 largest, FileRefusal *why)
{
    QByteArray bytes = file.read(largest + 1);
    const std::optional<FileRefusal> refused =
        file.error() != QFileDevice::NoError ? FileRefusal{FileRefusal::Kind::System, file.errorString()}
        : bytes.size() > largest             ? FileRefusal{FileRefusal::Kind::TooLarge}
                                             : std::optional<FileRefusal>();
    if (!refused)
        return bytes;
    return Refused(why, *refused);
}
