/*
 * Leaves closing to `on_close`, holds a fixed-size window to its size and brings a minimized one
 * back.
 */
#include "app/config_window.h"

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
    // Resized from the event loop, not inside this event.
    if (size() != minimumSize() && minimumSize() == maximumSize())
        QTimer::singleShot(0, this, [this] { resize(minimumSize()); });
}

void ConfigWindow::ComeForward()
{
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}
