// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How a list shown after the message stands, whatever it is read from: a
// file another program writes, or a karaoke program's rotation.
enum class ListState { NotFollowed, Followed, Missing, Unreadable };
