// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_window.h"

#include <QMutex>
#include <QObject>
#include <QRect>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <utility>

QMargins QtFrameExtents(const QWidget *window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

namespace {

std::function<void()> on_display_lost;
QString broken_line;
std::function<bool()> connection_broke;
bool broken_seen = false;
QtMessageHandler earlier_handler = nullptr;

void DropBrokenConnectionWarning(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg && text.startsWith(broken_line)) {
        // Qt may say so on more than one thread, each about to end the
        // process: the first writes the files, the others wait for it.
        static QMutex ending;
        const QMutexLocker lock(&ending);
        if (on_display_lost && !connection_broke) {
            // Nothing to ask at the exit: Qt ends the process right after
            // this line, maybe without running the exit's handlers.
            std::exchange(on_display_lost, {})();
            broken_seen = true;
        }
        if (on_display_lost || broken_seen)
            return;
    }
    if (earlier_handler)
        earlier_handler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

void AtExit()
{
    if (on_display_lost && connection_broke && connection_broke())
        std::exchange(on_display_lost, {})();
}

}  // namespace

void WhenQtEndsForLostDisplay(QObject *owner, std::function<void()> lost, const QString &qt_line,
                              std::function<bool()> broken)
{
    static const bool registered = std::atexit(AtExit) == 0;
    if (!registered)
        return;
    on_display_lost = std::move(lost);
    broken_line = qt_line;
    connection_broke = std::move(broken);
    static const QtMessageHandler installed = earlier_handler = qInstallMessageHandler(DropBrokenConnectionWarning);
    Q_UNUSED(installed);
    QObject::connect(owner, &QObject::destroyed, [] { on_display_lost = {}; });
}
