// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <Qt>

// Flags of the ticker window: always on top, never taking the keyboard focus,
// framed without minimise and maximise buttons, and with framed false a bare
// rectangle the window manager leaves alone.
Qt::WindowFlags TickerWindowFlags(bool framed);

