// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ticker/window_flags.h"

Qt::WindowFlags TickerWindowFlags(bool framed)
{
    Qt::WindowFlags flags = Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;
    if (framed) {
        // No minimise or maximise button: a minimised ticker would be lost
        // where no panel brings it back, and maximised it would hide the video.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    } else {
        flags |= Qt::FramelessWindowHint | Qt::BypassWindowManagerHint;
    }
    return flags;
}
