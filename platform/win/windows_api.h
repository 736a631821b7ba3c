// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Windows API, without the macros min and max that would take the
// standard library's names.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
