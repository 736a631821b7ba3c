// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Windows.
#include <QGuiApplication>
#include <QStandardPaths>
#include <QWidget>

#include "platform/platform_frames.h"
#include "platform/platform.h"
#include "platform/qt/qt_window.h"
#include "platform/win/desktop_compositor.h"
#include "platform/win/win_files.h"
#include "platform/win/win_system.h"

QRect WinWindows::InsideOnScreen(const QWidget *window)
{
    // Qt's geometry() leaves out the title bar and borders, so it is the inside already.
    return window->geometry();
}

QMargins WinWindows::FrameExtents(const QWidget *window)
{
    return QtFrameExtents(window);
}

QString WinFolders::StateFolder()
{
    // The local application data folder itself: Qt adds no organization or application name for
    // this location.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString WinFolders::LocalServerName(const QString &, const QString &key)
{
    // Local servers are named pipes on Windows, and all users of the machine share those names:
    // the user name keeps two users' programs apart. Key "ticker" for user "ann" gives
    // "ticker-ann".
    return key + u'-' + qEnvironmentVariable("USERNAME");
}

namespace {

class CompositorFrames : public PlatformFrames {
public:
    std::unique_ptr<FrameSource> Open(QWidget *, std::chrono::nanoseconds period,
                                      std::function<void()> frame) override
    {
        // The compositor's clock paces only what it composes: not offscreen.
        if (QGuiApplication::platformName() != QLatin1String("windows"))
            return nullptr;
        // Null here too when the compositor's clock cannot be had.
        return OpenDesktopCompositor(period, std::move(frame));
    }
};

using WinPlatform = PlatformOf<WinWindows, CompositorFrames, WinFolders, WinFiles, WinProcess>;

}  // namespace

Platform &SystemPlatform()
{
    // Built at the first call; later calls get the same object.
    static WinPlatform platform;
    return platform;
}
