// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/platform_files.h"
#include "platform/platform_folders.h"
#include "platform/platform_process.h"
#include "platform/platform_windows.h"

// A POSIX system's answers, with a desktop of X11 and Wayland.

class PosixWindows : public PlatformWindows {
public:
    QRect InsideOnScreen(const QWidget *window) override;
    QMargins FrameExtents(const QWidget *window) override;
    void WatchForDestruction(QWidget *window, std::function<void()> destroyed) override;
    void OnDisplayLost(QObject *owner, std::function<void()> lost) override;
    bool OwnedWindowsHideWithOwner() override { return false; }
    void AllowForeground(qint64) override {}  // the window manager judges
    std::optional<DisplayNames> Displays() override;
    WaylandSocket WaylandDisplay() override;
};

class PosixFolders : public PlatformFolders {
public:
    QByteArray FolderIdentity(const QString &folder, QString *why) override;
    QString PrivateFolder(QString *why) override;
    QString StateFolder() override;
    QString LocalServerName(const QString &own, const QString &key) override;
};

namespace posix {
// A path's bytes as the system takes them: UTF-8, but for the bytes that are
// no UTF-8, which a text read keeping its bytes holds as the lone surrogates
// U+DC80 to U+DCFF (see store/utf8_bytes.h): those are the bytes again.
// QFile::encodeName would make them "?", a file nobody has.
QByteArray NativeName(const QString &path);
}  // namespace posix

// In posix/posix_files.cpp.
class PosixFiles : public PlatformFiles {
public:
    FileStamp Stamp(const QString &path) override;
    std::optional<FileRefusal> NotAFileOfOurs(const QString &path, qint64 largest) override;
    std::optional<QByteArray> ReadWholeFile(const QString &path, qint64 largest, FileRefusal *why) override;
    std::optional<FileRefusal> WriteWholeFile(const QString &path, const QByteArray &bytes, qint64 largest,
                                              const std::function<bool()> &may_replace) override;
    QByteArray AsOnDisk(QByteArray text) override { return text; }
    QString WorkingFolder() override;
};

class PosixProcess : public PlatformProcess {
public:
    std::unique_ptr<QObject> WatchEndRequests(std::function<void()> on_end) override;
    std::chrono::nanoseconds CpuTime() override;
};
