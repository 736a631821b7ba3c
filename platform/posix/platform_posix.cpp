// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop of X11 and Wayland on a POSIX system.
#include <QWidget>

#include "platform/platform_frames.h"
#include "platform/platform.h"
#include "platform/posix/end_signals.h"
#include "platform/posix/posix_system.h"
#include "platform/qt/qt_window.h"
#include "platform/window_system.h"
#include "platform/x11/x11_window.h"
#include "platform/x11/x_present.h"

// Joins the X11, Wayland and POSIX parts into the one platform object that SystemPlatform hands
// out. Window questions pass to free functions, and a lost display is handled by the window system
// in use. End requests become an EndSignals object that the caller owns.
QRect PosixWindows::InsideOnScreen(const QWidget *window)
{
    // Without the leading :: the name would find this method and recurse.
    return ::InsideOnScreen(window);
}

QMargins PosixWindows::FrameExtents(const QWidget *window)
{
    return ::FrameExtents(window);
}

void PosixWindows::WatchForDestruction(QWidget *window, std::function<void()> destroyed)
{
    ::WatchForDestruction(window, std::move(destroyed));
}

void PosixWindows::OnDisplayLost(QObject *owner, std::function<void()> lost)
{
    // With no function to ask whether the connection broke, `lost` runs as soon as Qt's warning
    // arrives, not at the exit.
    if (WindowSystemInUse() == RunningOn::Wayland)
        WhenQtEndsForLostDisplay(owner, std::move(lost), QStringLiteral("The Wayland connection broke"), {});
    else
        ::OnDisplayLost(owner, std::move(lost));
}

std::optional<DisplayNames> PosixWindows::Displays()
{
    // A variable set but empty counts as no display: DISPLAY=":0" with an empty WAYLAND_DISPLAY
    // gives true, false.
    return DisplayNames{
        !qEnvironmentVariableIsEmpty("DISPLAY"),
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"),
        qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland"),
    };
}

std::unique_ptr<QObject> PosixProcess::WatchEndRequests(std::function<void()> on_end)
{
    return std::make_unique<EndSignals>(std::move(on_end));
}

namespace {

class XPresentFrames : public PlatformFrames {
public:
    std::unique_ptr<FrameSource> Open(QWidget *window, std::chrono::nanoseconds,
                                      std::function<void()> frame) override
    {
        return OpenXPresent(window, std::move(frame));
    }
};

using PosixPlatform = PlatformOf<PosixWindows, XPresentFrames, PosixFolders, PosixFiles, PosixProcess>;

}  // namespace

Platform &SystemPlatform()
{
    // Made at the first call and kept until the process exits, so the reference stays valid.
    static PosixPlatform platform;
    return platform;
}
