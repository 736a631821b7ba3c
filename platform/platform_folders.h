// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The user's folders, and where the lock and its socket go.
class PlatformFolders {
public:
    virtual ~PlatformFolders() = default;
    // A folder's identity on disk, whatever name reaches it; empty with the
    // system's reason in `why` when it cannot be looked at.
    virtual QByteArray FolderIdentity(const QString &folder, QString *why) = 0;
    // A folder of the user's own that no other user can write, for the lock
    // and the socket; empty with the reason in `why` when there is none. A
    // folder taken in place of the usual one, refused, comes with the reason
    // for the refusal in `why`.
    virtual QString PrivateFolder(QString *why) = 0;
    // The user's own folder for what the program keeps between runs:
    // $XDG_STATE_HOME (~/.local/state), or the local application data
    // folder on Windows.
    virtual QString StateFolder() = 0;
    // The name of the local socket `key` in the private folder `own`.
    virtual QString LocalServerName(const QString &own, const QString &key) = 0;
};

// The one in use: the system's, unless a test stands another in.
PlatformFolders &TheFolders();
