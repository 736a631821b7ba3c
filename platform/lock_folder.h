// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The folders of the user's own that the lock's folder may be in, as the
// session gives them; empty where it gives none.
struct UserFolders {
    QString runtime;         // $XDG_RUNTIME_DIR
    QString state;           // $XDG_STATE_HOME
    QString home;            // $HOME
    QString local_app_data;  // on Windows, the user's local application data
};
// Where the lock and the socket are kept: the runtime folder when there is
// one (itself: it is the user's own, mode 0700); else "video-ticker/lock" in
// the user's state folder ($XDG_STATE_HOME, or ~/.local/state), which no
// cache cleaner empties and no build shares; on Windows the same in the local
// application data folder, never the profile itself. Folders given as
// relative paths, or as Qt's resources (":/..."), are no folders. Empty when
// there is none.
QString LockFolderPlace(const UserFolders &folders);
