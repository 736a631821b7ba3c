// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/links.h"

bool FollowsLink(const LinkOwners &owners)
{
    const bool others_write = owners.folder_owner != owners.user || owners.folder_open;
    return !others_write || owners.link_owner == owners.user;
}
