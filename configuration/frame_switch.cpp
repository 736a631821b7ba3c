// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "configuration/frame_switch.h"

#include <algorithm>

#include "store/ticker_settings.h"

// Moves a stored position by the frame's left and top when the frame changes: with 8 and 30, (100,
// 100) becomes (108, 130) losing it, (92, 70) gaining it.
QPoint PlaceForNextFrame(QPoint stored, const QMargins &frame, bool framed_now, bool framed_next)
{
    QPoint place = stored;
    if (framed_now && !framed_next)
        place += QPoint(frame.left(), frame.top());
    else if (!framed_now && framed_next)
        place -= QPoint(frame.left(), frame.top());
    return {std::clamp(place.x(), -far_off, far_off), std::clamp(place.y(), -far_off, far_off)};
}
