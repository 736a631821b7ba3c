// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/whole_file.h"

#include <QDir>

#include "platform/platform.h"

namespace {

constexpr FileLimit limit{largest_file, largest_file_words};

}  // namespace

std::optional<QString> LargerThanAFile(qint64 bytes)
{
    if (bytes > largest_file)
        return QStringLiteral("larger than %1").arg(QString::fromLatin1(largest_file_words));
    return std::nullopt;
}

std::optional<QString> NotAFileOfOurs(const QString &path)
{
    return ThePlatform().NotAFileOfOurs(path, limit);
}

std::optional<QByteArray> ReadWholeFile(const QString &path, QString *why)
{
    return ThePlatform().ReadWholeFile(path, limit, why);
}

std::optional<QString> WriteWholeTextFile(const QString &path, const QByteArray &bytes,
                                          const std::function<bool()> &may_replace)
{
    // Counted as the program's own text, whatever line ends the disk gets.
    if (const auto larger = LargerThanAFile(bytes.size()))
        return larger;
    return ThePlatform().WriteWholeFile(path, ThePlatform().AsOnDisk(bytes), limit, may_replace);
}

QString WorkingFolder()
{
    return ThePlatform().WorkingFolder();
}

QString ShownPath(const QString &name)
{
    if (QDir::isAbsolutePath(name))
        return QDir::toNativeSeparators(name);
    return QDir::toNativeSeparators(QDir(WorkingFolder()).filePath(name));
}
