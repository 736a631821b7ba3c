// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/links.h"

bool FollowsLink(const LinkOwners &owners)
{
    // Root's own links where only root writes, as the system's are (/home
    // leading to /var/home), lead nowhere root could not write itself.
    if (owners.folder_owner == 0 && !owners.folder_open && owners.link_owner == 0)
        return true;
    const bool others_write = owners.folder_owner != owners.user || owners.folder_open;
    return !others_write || owners.link_owner == owners.user;
}
