// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop of X11 and Wayland on a POSIX system.
#include <QGuiApplication>
#include <QDir>
#include <QWidget>

#include "platform/platform.h"
#include "platform/posix/end_signals.h"
#include "platform/posix/posix_system.h"
#include "platform/qt/qt_window.h"
#include "platform/whole_file_system.h"
#include "platform/x11/x11_window.h"
#include "platform/x11/x_present.h"

namespace {

bool OnWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

class PosixPlatform : public WholeFilesOfTheSystem {
public:
    QRect InsideOnScreen(const QWidget *window) override { return ::InsideOnScreen(window); }
    QMargins FrameExtents(const QWidget *window) override { return ::FrameExtents(window); }
    void WatchForDestruction(QWidget *window, std::function<void()> destroyed) override
    {
        ::WatchForDestruction(window, std::move(destroyed));
    }
    void OnDisplayLost(QObject *owner, std::function<void()> lost) override
    {
        if (OnWayland())
            WhenQtEndsForLostDisplay(owner, std::move(lost), QStringLiteral("The Wayland connection broke"), {});
        else
            ::OnDisplayLost(owner, std::move(lost));
    }
    bool OwnedWindowsHideWithOwner() override { return false; }
    std::optional<DisplayNames> Displays() override
    {
        return DisplayNames{
            !qEnvironmentVariableIsEmpty("DISPLAY"),
            !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"),
            qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland"),
        };
    }
    WaylandSocket WaylandDisplay() override { return posix::WaylandDisplay(); }

    std::unique_ptr<FrameSource> OpenFrameSource(QWidget *window, std::chrono::nanoseconds,
                                                 std::function<void()> frame) override
    {
        return OpenXPresent(window, std::move(frame));
    }

    void AllowForeground(qint64) override {}  // the window manager judges
    QByteArray FolderIdentity(const QString &folder, QString *why) override
    {
        return posix::FolderIdentity(folder, why);
    }
    QString PrivateFolder(QString *why) override { return posix::PrivateFolder(why); }
    QString StateFolder() override
    {
        // Qt names no state folder yet: the one the XDG base directories define.
        const QString state = qEnvironmentVariable("XDG_STATE_HOME");
        return QDir::isAbsolutePath(state) ? state : QDir::homePath() + QStringLiteral("/.local/state");
    }
    QString LocalServerName(const QString &own, const QString &key) override
    {
        return posix::LocalServerName(own, key);
    }

    FileStamp Stamp(const QString &path) override { return posix::Stamp(path); }
    QByteArray AsOnDisk(QByteArray text) override { return text; }

    std::unique_ptr<QObject> WatchEndRequests(std::function<void()> on_end) override
    {
        return std::make_unique<EndSignals>(std::move(on_end));
    }
    std::chrono::nanoseconds ProcessCpuTime() override { return posix::ProcessCpuTime(); }
};

}  // namespace

Platform &SystemPlatform()
{
    static PosixPlatform platform;
    return platform;
}
