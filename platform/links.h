// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Links as the kernel's protected_symlinks has them, in every folder that
// someone other than the user can write (its owner, when that is someone
// else, or its group, or everyone): there a link that is not the user's own
// is not followed, so that nobody can make the program read a file of the
// user's elsewhere, write over one or create one. Everywhere else, for the
// user's own links and for root's where only root writes (the system's
// own), a link works as a link.
struct LinkOwners {
    unsigned user;          // who runs the program
    unsigned folder_owner;  // the folder the link is in
    bool folder_open;       // its group or everyone may write it
    unsigned link_owner;
};
bool FollowsLink(const LinkOwners &owners);
