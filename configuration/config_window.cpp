// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "configuration/config_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>

void ConfigWindow::closeEvent(QCloseEvent *event)
{
    // The application decides whether and when the window goes.
    event->ignore();
    on_close();
}

void ConfigWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (size() != minimumSize() && minimumSize() == maximumSize())
        QTimer::singleShot(0, this, [this] { resize(minimumSize()); });
}

void ConfigWindow::ComeForward()
{
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
    // Where the system still refuses the foreground, the taskbar button
    // flashes instead.
    QTimer::singleShot(500, this, [this] {
        if (!isActiveWindow())
            QApplication::alert(this);
    });
}
