// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/run_ticker.h"

int main(int argc, char *argv[])
{
    return RunTicker(argc, argv, /*scroll_step=*/1);
}
