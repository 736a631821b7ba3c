// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Windows.
#include <QGuiApplication>
#include <QStandardPaths>
#include <QWidget>

#include "platform/platform.h"
#include "platform/qt/qt_window.h"
#include "platform/whole_file_system.h"
#include "platform/win/desktop_compositor.h"
#include "platform/win/win_system.h"

namespace {

class WinPlatform : public WholeFilesOfTheSystem {
public:
    // Qt's geometry is the window's own here.
    QRect InsideOnScreen(const QWidget *window) override { return window->geometry(); }
    QMargins FrameExtents(const QWidget *window) override { return QtFrameExtents(window); }
    void WatchForDestruction(QWidget *, std::function<void()>) override {}
    void OnDisplayLost(QObject *, std::function<void()>) override {}
    // Windows hides an owned window with its owner.
    bool OwnedWindowsHideWithOwner() override { return true; }
    std::optional<DisplayNames> Displays() override { return std::nullopt; }
    WaylandSocket WaylandDisplay() override { return WaylandSocket::Unset; }

    std::unique_ptr<FrameSource> OpenFrameSource(QWidget *, std::chrono::nanoseconds period,
                                                 std::function<void()> frame) override
    {
        // The compositor's clock paces only what it composes: not offscreen.
        if (QGuiApplication::platformName() != QLatin1String("windows"))
            return nullptr;
        return OpenDesktopCompositor(period, std::move(frame));
    }

    void AllowForeground(qint64 pid) override { win::AllowForeground(pid); }
    QByteArray FolderIdentity(const QString &folder, QString *why) override
    {
        return win::FolderIdentity(folder, why);
    }
    QString PrivateFolder(QString *why) override { return win::PrivateFolder(why); }
    QString StateFolder() override
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    }
    // Named pipes are seen by every user: the name carries whose it is.
    QString LocalServerName(const QString &, const QString &key) override
    {
        return key + u'-' + qEnvironmentVariable("USERNAME");
    }

    FileStamp Stamp(const QString &path) override { return win::Stamp(path); }
    QByteArray AsOnDisk(QByteArray text) override { return text.replace("\n", "\r\n"); }

    // Windows ends a program through its windows, which the program answers.
    std::unique_ptr<QObject> WatchEndRequests(std::function<void()>) override { return nullptr; }
    std::chrono::nanoseconds ProcessCpuTime() override { return win::ProcessCpuTime(); }
};

}  // namespace

Platform &SystemPlatform()
{
    static WinPlatform platform;
    return platform;
}
