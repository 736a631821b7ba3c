// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/whole_file_system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/qt/qt_file.h"

namespace system_file {

// Windows paths are whole wide strings, and its links need rights that other
// users do not have: Qt's files as they are.

std::optional<QString> NotAFileOfOurs(const QString &path, FileLimit limit)
{
    // Follows links: a link to a device is a device.
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    if (!info.isFile())
        return QStringLiteral("not a regular file");
    if (info.size() > limit.bytes)
        return TooLarge(limit);
    return std::nullopt;
}

std::optional<QByteArray> ReadWholeFile(const QString &path, FileLimit limit, QString *why)
{
    if (why)
        why->clear();
    if (!QFileInfo::exists(path))
        return Refused(why, QString());
    if (const auto reason = NotAFileOfOurs(path, limit))
        return Refused(why, *reason);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Refused(why, file.errorString());
    return ReadOpened(file, limit, why);
}

std::optional<QString> WriteWholeFile(const QString &path, const QByteArray &bytes, FileLimit limit,
                                      const std::function<bool()> &may_replace)
{
    if (const auto reason = NotAFileOfOurs(path, limit))
        return reason;
    // Unbuffered, so that each write reaches the system: a full disk takes
    // part of one without a word, and the next part then fails with the
    // system's own reason. Until commit() the old file stays as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    for (qsizetype written = 0; written < bytes.size();) {
        const qint64 part = file.write(bytes.constData() + written, bytes.size() - written);
        if (part <= 0)
            return file.errorString();
        written += part;
    }
    // Here as late as QSaveFile lets it be: its commit syncs, then renames.
    if (may_replace && !may_replace())
        return QString::fromLatin1(left_as_it_was_words);
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

QString WorkingFolder()
{
    return QDir::currentPath();
}

}  // namespace system_file
