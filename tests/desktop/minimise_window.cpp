// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
// minimise_window.exe TITLE: minimises the top-level window titled TITLE as
// another Windows program would, through the system rather than through a
// window manager. Exits 2 when there is no such window.
#include <windows.h>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    const HWND window = FindWindowA(nullptr, argv[1]);
    if (!window)
        return 2;
    ShowWindow(window, SW_MINIMIZE);
    return 0;
}
