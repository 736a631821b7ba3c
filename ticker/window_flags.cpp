#include "ticker/window_flags.h"

#include <QWidget>
#include <QWindow>

Qt::WindowFlags TickerWindowFlags(bool framed)
{
    Qt::WindowFlags flags = Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;
    if (!framed)
        flags |= Qt::FramelessWindowHint | Qt::BypassWindowManagerHint;
    return flags;
}

void DetachFromOwner(QWidget *window)
{
    window->winId();
    window->windowHandle()->setTransientParent(nullptr);
}
