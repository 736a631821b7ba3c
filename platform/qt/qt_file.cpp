// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_file.h"

#include <QFile>

std::nullopt_t Refused(QString *why, const QString &reason)
{
    if (why)
        *why = reason;
    return std::nullopt;
}

QString TooLarge(FileLimit limit)
{
    return QStringLiteral("larger than %1").arg(QString::fromLatin1(limit.words));
}

std::optional<QByteArray> ReadOpened(QFile &file, FileLimit limit, QString *why)
{
    QByteArray bytes = file.read(limit.bytes + 1);
    const std::optional<QString> refused = file.error() != QFileDevice::NoError ? file.errorString()
                                         : bytes.size() > limit.bytes           ? TooLarge(limit)
                                                                                : std::optional<QString>();
    if (!refused)
        return bytes;
    return Refused(why, *refused);
}
