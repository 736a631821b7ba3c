// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/platform.h"

namespace {

Platform *in_use = nullptr;

}  // namespace

Platform &ThePlatform()
{
    return in_use ? *in_use : SystemPlatform();
}

Platform *UsePlatform(Platform *platform)
{
    Platform *before = in_use;
    in_use = platform;
    return before;
}
