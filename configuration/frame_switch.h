// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QPoint>

// Where the file puts the ticker whose frame Setup switches for the next
// start, so that its inside comes back where the host sees it now. The file
// holds the window's top-left as placed: the frame's corner when framed, the
// inside's when bare, and `frame` is how far the frame reaches beyond the
// inside. Kept within the file's limits.
QPoint PlaceForNextFrame(QPoint stored, const QMargins &frame, bool framed_now, bool framed_next);
