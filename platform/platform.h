// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// Everything that differs between the systems the programs run on, as a few
// small objects, one job each: the windows (platform/platform_windows.h),
// the display's frames (platform/platform_frames.h), the user's folders and
// the lock's (platform/platform_folders.h), files (platform/platform_files.h)
// and the process (platform/platform_process.h). A caller asks for the one
// it needs (TheFiles(), ...) and never the system itself. Which system's
// objects are built is chosen by the build (platform/platform.cmake); a test
// stands a fake of its own in for any one of them.

class PlatformWindows;
class PlatformFrames;
class PlatformFolders;
class PlatformFiles;
class PlatformProcess;

// The system's own objects, one for each job.
class Platform {
public:
    virtual ~Platform() = default;
    virtual PlatformWindows &Windows() = 0;
    virtual PlatformFrames &Frames() = 0;
    virtual PlatformFolders &Folders() = 0;
    virtual PlatformFiles &Files() = 0;
    virtual PlatformProcess &Process() = 0;
};

// A system's objects, each of its own type: what each system's file names
// as its platform.
template <class WindowsOf, class FramesOf, class FoldersOf, class FilesOf, class ProcessOf>
class PlatformOf : public Platform {
public:
    PlatformWindows &Windows() override { return windows; }
    PlatformFrames &Frames() override { return frames; }
    PlatformFolders &Folders() override { return folders; }
    PlatformFiles &Files() override { return files; }
    PlatformProcess &Process() override { return process; }

private:
    WindowsOf windows;
    FramesOf frames;
    FoldersOf folders;
    FilesOf files;
    ProcessOf process;
};

// The system's, whatever stands in for it.
Platform &SystemPlatform();

// Puts `stand_in` in use in place of the system's object of its kind
// (nothing: the system's again); returns the one it replaces. One of each
// kind: PlatformWindows, PlatformFrames, PlatformFolders, PlatformFiles,
// PlatformProcess.
template <class Capability>
Capability *StandIn(Capability *stand_in);

// An `Implementation` of `Capability` in use while it lives: what a test
// derives its fakes from, or puts another system's object in with.
template <class Capability, class Implementation = Capability>
class StandingIn : public Implementation {
public:
    StandingIn() : before(StandIn<Capability>(this)) {}
    ~StandingIn() override { StandIn<Capability>(before); }
    StandingIn(const StandingIn &) = delete;
    StandingIn &operator=(const StandingIn &) = delete;

private:
    Capability *before;
};
