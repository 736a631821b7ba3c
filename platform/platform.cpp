// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/platform.h"

#include <utility>

#include "platform/platform_frames.h"
#include "platform/platform_files.h"
#include "platform/platform_folders.h"
#include "platform/platform_process.h"
#include "platform/platform_windows.h"

namespace {

// Hands out the platform objects: each accessor goes through InUse(), which prefers the pointer
// set by StandIn() for that kind and otherwise asks SystemPlatform().
template <class Capability>
Capability *stand_in = nullptr;

template <class Capability>
Capability &InUse(Capability &(Platform::*system)())
{
    Capability *standing = stand_in<Capability>;
    return standing ? *standing : (SystemPlatform().*system)();
}

}  // namespace

template <class Capability>
Capability *StandIn(Capability *standing)
{
    return std::exchange(stand_in<Capability>, standing);
}

// The template's body is only in this file, so each kind has to be instantiated here for other
// files to link.
template PlatformWindows *StandIn(PlatformWindows *);
template PlatformFrames *StandIn(PlatformFrames *);
template PlatformFolders *StandIn(PlatformFolders *);
template PlatformFiles *StandIn(PlatformFiles *);
template PlatformProcess *StandIn(PlatformProcess *);

PlatformWindows &TheWindows()
{
    return InUse(&Platform::Windows);
}

PlatformFrames &TheFrames()
{
    return InUse(&Platform::Frames);
}

PlatformFolders &TheFolders()
{
    return InUse(&Platform::Folders);
}

PlatformFiles &TheFiles()
{
    return InUse(&Platform::Files);
}

PlatformProcess &TheProcess()
{
    return InUse(&Platform::Process);
}
