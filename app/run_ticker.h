// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <vector>

#include "ticker/ticker_speed.h"

// The whole program at `speed`, as both programs run it; returns its exit
// status.
int RunTicker(int argc, char *argv[], const TickerSpeed &speed);

// The arguments as QApplication takes them: Qt's options given as
// -option=value or --option=value become -option value, which is the only
// form Qt itself reads. Only words in an option's place are rewritten.
std::vector<QByteArray> ForQt(int argc, char *argv[]);
