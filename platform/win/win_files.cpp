// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win/win_files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/qt/qt_file.h"

FileStamp WinFiles::Stamp(const QString &path)
{
    // Which file it is by its birth time, for want of a better one without a
    // handle: the volume and index would need the file opened, and any
    // handle open on it, however shared, made a rename over the file fail
    // (under wine it did). The limit: Windows hands the birth time of a file
    // just deleted or renamed away to the next file of that name, so a
    // replacement of the same size and time is this same file by its stamp.
    // Only the bytes tell it apart, and they are compared only while the
    // stamp is in doubt (StampMayMissARewrite in keeping/known_file.cpp);
    // later, such a replacement can be written over unseen.
    FileStamp stamp;
    const QFileInfo info(path);
    if (!info.exists())
        return stamp;
    stamp.exists = true;
    stamp.id = quint64(info.birthTime().toMSecsSinceEpoch());
    stamp.size = info.size();
    stamp.modified_ns = info.lastModified().toMSecsSinceEpoch() * 1'000'000;
    return stamp;
}

std::optional<FileRefusal> WinFiles::NotAFileOfOurs(const QString &path, qint64 largest)
{
    // Follows links: a link to a device is a device.
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    if (!info.isFile())
        return FileRefusal{FileRefusal::Kind::NotAFile};
    if (info.size() > largest)
        return FileRefusal{FileRefusal::Kind::TooLarge};
    return std::nullopt;
}

std::optional<QByteArray> WinFiles::ReadWholeFile(const QString &path, qint64 largest, FileRefusal *why)
{
    if (!QFileInfo::exists(path))
        return Refused(why, {FileRefusal::Kind::Absent});
    if (const auto reason = NotAFileOfOurs(path, largest))
        return Refused(why, *reason);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Refused(why, {FileRefusal::Kind::System, file.errorString()});
    return ReadOpened(file, largest, why);
}

std::optional<FileRefusal> WinFiles::WriteWholeFile(const QString &path, const QByteArray &bytes, qint64 largest,
                                                    const std::function<bool()> &may_replace)
{
    // A system's reason for what failed.
    const auto failed = [](const QSaveFile &file) { return FileRefusal{FileRefusal::Kind::System, file.errorString()}; };
    if (const auto reason = NotAFileOfOurs(path, largest))
        return reason;
    // Unbuffered, so that each write reaches the system: a full disk takes
    // part of one without a word, and the next part then fails with the
    // system's own reason. Until commit() the old file stays as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failed(file);
    for (qsizetype written = 0; written < bytes.size();) {
        const qint64 part = file.write(bytes.constData() + written, bytes.size() - written);
        if (part <= 0)
            return failed(file);
        written += part;
    }
    // Here as late as QSaveFile lets it be: its commit syncs, then renames.
    if (may_replace && !may_replace())
        return FileRefusal{FileRefusal::Kind::LeftAsItWas};
    if (!file.commit())
        return failed(file);
    return std::nullopt;
}

QByteArray WinFiles::AsOnDisk(QByteArray text)
{
    return text.replace("\n", "\r\n");
}

QString WinFiles::WorkingFolder()
{
    return QDir::currentPath();
}
