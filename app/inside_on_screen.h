#pragma once

#include <QRect>

class QWidget;

// Where a top-level window's inside is on the screen now, and its size. On
// X11 the position is asked of the X server itself: Qt's own idea of it
// lags behind window managers that frame a window without telling it (icewm
// and the ticker), and a stale position taken for the host's move would
// shift the window at every restart. Elsewhere, Qt's geometry.
QRect InsideOnScreen(const QWidget *window);
