// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/platform.h"
#include "platform/platform_folders.h"

// The lock's private folder placed by the test, while it lives; the rest
// stays the system's, which the lock needs on disk.
class FakeFolders : public StandingIn<PlatformFolders> {
public:
    explicit FakeFolders(QString own) : own_folder(std::move(own)) {}

    QByteArray FolderIdentity(const QString &folder, QString *why) override
    {
        return SystemPlatform().Folders().FolderIdentity(folder, why);
    }
    QString PrivateFolder(QString *) override { return own_folder; }
    QString StateFolder() override { return SystemPlatform().Folders().StateFolder(); }
    QString LocalServerName(const QString &own, const QString &key) override
    {
        return SystemPlatform().Folders().LocalServerName(own, key);
    }

private:
    QString own_folder;
};
