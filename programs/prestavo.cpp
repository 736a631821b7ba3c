// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/run_ticker.h"

int main(int argc, char *argv[])
{
    // The fast ticker's step, set in CMakeLists.txt with the other figures
    // of the speeds.
    return RunTicker(argc, argv, TICKER_SCROLL_STEP);
}
