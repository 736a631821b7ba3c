// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QMargins>
#include <QRect>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "platform/file_stamp.h"

class QObject;
class QWidget;

// Everything that differs between the systems the programs run on, behind
// one face: the rest of the program asks ThePlatform() and never the system
// itself. Which implementation is built is chosen by the build
// (platform/platform.cmake); tests put in a fake of their own.

// A beat of the display's frames that the system offers besides Qt's own
// (the X server's Present counter, the desktop compositor's clock).
class FrameSource {
public:
    enum class Kind { XPresent, DesktopCompositor };
    virtual ~FrameSource() = default;
    virtual Kind Which() const = 0;
    // One call of the source's `frame` at the display's next frame.
    virtual void Ask() = 0;
    // The window went to a screen with another refresh rate.
    virtual void SetPeriod(std::chrono::nanoseconds period) = 0;
};

// The largest file the program reads or writes, and its words in a reason.
struct FileLimit {
    qint64 bytes;
    const char *words;
};

// The reason a write gives when its `may_replace` said no.
inline constexpr const char *left_as_it_was_words = "changed by another program meanwhile";

// What a Wayland display name leads to.
enum class WaylandSocket { Unset, Listening, Stale };

// The session's displays as the environment names them.
struct DisplayNames {
    bool x_display;        // DISPLAY
    bool wayland_display;  // WAYLAND_DISPLAY
    bool wayland_session;  // XDG_SESSION_TYPE=wayland
};

class Platform {
public:
    virtual ~Platform() = default;

    // Where a top-level window's inside is on the screen now, and its size;
    // asked of the window system itself where Qt's idea of it lags behind.
    virtual QRect InsideOnScreen(const QWidget *window) = 0;
    // How far the window manager's frame reaches beyond the window's inside
    // on each side now. None for a bare window.
    virtual QMargins FrameExtents(const QWidget *window) = 0;
    // Calls `destroyed` when another client destroys the window, which Qt
    // itself does not notice.
    virtual void WatchForDestruction(QWidget *window, std::function<void()> destroyed) = 0;
    // Calls `lost` when the connection to the display breaks and Qt is about
    // to end the process: the exit's last chance. It must not call the
    // display. Until `owner` goes.
    virtual void OnDisplayLost(QObject *owner, std::function<void()> lost) = 0;
    // Whether a window owned by another is hidden with its owner (then the
    // ticker stands on its own).
    virtual bool OwnedWindowsHideWithOwner() = 0;
    // The session's displays; nothing where there is but one window system.
    virtual std::optional<DisplayNames> Displays() = 0;
    // Whether WAYLAND_DISPLAY names a compositor that listens.
    virtual WaylandSocket WaylandDisplay() = 0;

    // The display's own frame beat for `window`, calling `frame` (on the
    // window's thread) at each frame asked for; nothing when the system has
    // none for it.
    virtual std::unique_ptr<FrameSource> OpenFrameSource(QWidget *window, std::chrono::nanoseconds period,
                                                         std::function<void()> frame) = 0;

    // Lets the process `pid` take the foreground, which this one was given.
    virtual void AllowForeground(qint64 pid) = 0;
    // A folder's identity on disk, whatever name reaches it; empty with the
    // system's reason in `why` when it cannot be looked at.
    virtual QByteArray FolderIdentity(const QString &folder, QString *why) = 0;
    // A folder of the user's own that no other user can write, for the lock
    // and the socket; empty with the reason in `why` when there is none.
    virtual QString PrivateFolder(QString *why) = 0;
    // The user's own folder for what the program keeps between runs:
    // $XDG_STATE_HOME (~/.local/state), or the local application data
    // folder on Windows.
    virtual QString StateFolder() = 0;
    // The name of the local socket `key` in the private folder `own`.
    virtual QString LocalServerName(const QString &own, const QString &key) = 0;

    // A file's stamp: one look, following links, never opening it.
    virtual FileStamp Stamp(const QString &path) = 0;
    // Why the program neither reads `path` nor writes over it; nothing for a
    // regular file within `limit`, or none at all. Never opens the file.
    virtual std::optional<QString> NotAFileOfOurs(const QString &path, FileLimit limit) = 0;
    // The file's bytes, or nothing with the reason in `why` (empty when the
    // file is simply absent).
    virtual std::optional<QByteArray> ReadWholeFile(const QString &path, FileLimit limit, QString *why) = 0;
    // `bytes` as the whole file, or the earlier file kept: the system's
    // reason on failure. `may_replace`, when given, is asked just before the
    // new file takes the old one's place; false keeps the old one.
    virtual std::optional<QString> WriteWholeFile(const QString &path, const QByteArray &bytes, FileLimit limit,
                                                  const std::function<bool()> &may_replace) = 0;
    // A text's line feeds as the system's line ends.
    virtual QByteArray AsOnDisk(QByteArray text) = 0;
    // The working folder by its full path, as last seen.
    virtual QString WorkingFolder() = 0;

    // Calls `on_end`, from the event loop, when the system asks the process
    // to end (signals); nothing where there are no such requests. Until the
    // object returned goes.
    virtual std::unique_ptr<QObject> WatchEndRequests(std::function<void()> on_end) = 0;
    // The CPU time the process has used so far.
    virtual std::chrono::nanoseconds ProcessCpuTime() = 0;
};

// The implementation in use: the system's, unless a test put another in.
Platform &ThePlatform();
// The system's own, whatever is in use.
Platform &SystemPlatform();
// Puts `platform` in use (nothing: the system's again); returns the one it
// replaces.
Platform *UsePlatform(Platform *platform);
