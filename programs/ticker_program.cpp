// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/run_ticker.h"
#include "ticker/ticker_speed.h"

int main(int argc, char *argv[])
{
    // Built once for each speed record of CMakeLists.txt: which one, the build
    // says.
    return RunTicker(argc, argv, TickerSpeeds()[TICKER_SPEED_INDEX]);
}
