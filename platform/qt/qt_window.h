// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QString>
#include <functional>

class QObject;
class QWidget;

// What Qt itself knows of the windows and the display, where the system has
// nothing better.

// How far the frame reaches beyond the window's inside, as Qt knows it.
QMargins QtFrameExtents(const QWidget *window);

// Qt ends the process when its display connection breaks, right after a
// warning that starts with `qt_line`. That warning is dropped (the program's
// own line, which also says what became of the files, is enough) and `lost`
// runs on the way out: at the exit when `broken` says the connection broke
// then, or at once when there is no `broken` to ask. Until `owner` goes.
void WhenQtEndsForLostDisplay(QObject *owner, std::function<void()> lost, const QString &qt_line,
                              std::function<bool()> broken);
