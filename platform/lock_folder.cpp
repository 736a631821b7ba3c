// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/lock_folder.h"

#include <QDir>

QString LockFolderPlace(const UserFolders &folders)
{
    // Only a real absolute path: to Qt a path starting ":/" is absolute too,
    // one of its resources.
    const auto usable = [](const QString &path) {
        return !path.isEmpty() && !path.startsWith(u':') && QDir::isAbsolutePath(path);
    };
    if (usable(folders.runtime))
        return QDir::cleanPath(folders.runtime);
    // A folder of its own, so that nothing else there is ever made private.
    const QString own = QStringLiteral("video-ticker/lock");
    if (usable(folders.local_app_data))
        return QDir(folders.local_app_data).filePath(own);
    if (usable(folders.state))
        return QDir(folders.state).filePath(own);
    if (usable(folders.home))
        return QDir(folders.home).filePath(QStringLiteral(".local/state/") + own);
    return {};
}
