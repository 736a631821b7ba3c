// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Screen readers learn the program's two top-level windows as windows, by
// their titles: Qt would otherwise report a plain QWidget as a filler. Call
// once a QApplication exists; later calls change nothing.
void ShowWindowsAsWindows();
