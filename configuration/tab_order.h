// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

class QWidget;

// The widgets of `window` that Tab reaches, in the order its layouts place
// them: top to bottom, and along a row in the reading direction. Hidden ones
// too, which Tab passes over while they are hidden.
std::vector<QWidget *> LaidOutTabStops(QWidget *window);

// Tab goes through `window` as the host sees it, from the top down, however
// the widgets were made; one added to a layout later falls in place once
// this is called again.
void TabTopToBottom(QWidget *window);
