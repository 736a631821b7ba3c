#pragma once

#include <Qt>

class QWidget;

// Flags of the ticker window: always on top, never taking the keyboard focus,
// and with framed false a bare rectangle the window manager leaves alone.
Qt::WindowFlags TickerWindowFlags(bool framed);

// Keeps a top-level window with a parent independent of it on the desktop:
// not minimised, moved or stacked with the parent.
void DetachFromOwner(QWidget *window);
