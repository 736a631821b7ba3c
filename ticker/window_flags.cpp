#include "ticker/window_flags.h"

Qt::WindowFlags TickerWindowFlags(bool framed)
{
    Qt::WindowFlags flags = Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;
    if (!framed)
        flags |= Qt::FramelessWindowHint | Qt::BypassWindowManagerHint;
    return flags;
}
