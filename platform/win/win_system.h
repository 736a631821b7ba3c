// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/platform_folders.h"
#include "platform/platform_process.h"
#include "platform/platform_windows.h"

// Windows' answers.

class WinWindows : public PlatformWindows {
public:
    // Qt's geometry is the window's own here.
    QRect InsideOnScreen(const QWidget *window) override;
    QMargins FrameExtents(const QWidget *window) override;
    void WatchForDestruction(QWidget *, std::function<void()>) override {}
    void OnDisplayLost(QObject *, std::function<void()>) override {}
    // Windows hides an owned window with its owner.
    bool OwnedWindowsHideWithOwner() override { return true; }
    void AllowForeground(qint64 pid) override;
    std::optional<DisplayNames> Displays() override { return std::nullopt; }
    WaylandSocket WaylandDisplay() override { return WaylandSocket::Unset; }
};

class WinFolders : public PlatformFolders {
public:
    QByteArray FolderIdentity(const QString &folder, QString *why) override;
    QString PrivateFolder(QString *why) override;
    QString StateFolder() override;
    // Named pipes are seen by every user: the name carries whose it is.
    QString LocalServerName(const QString &, const QString &key) override;
};

class WinProcess : public PlatformProcess {
public:
    // Windows ends a program through its windows, which the program answers.
    std::unique_ptr<QObject> WatchEndRequests(std::function<void()>) override { return nullptr; }
    std::chrono::nanoseconds CpuTime() override;
};
