// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/window_system.h"

namespace {

TEST(WindowSystem, XWaylandInAWaylandSessionUnlessChosenAndNothingWithoutADisplay)
{
    using enum WindowSystem;
    struct Case {
        const char *what;
        Session session;
        WindowSystem expected;
    };
    const Case cases[] = {
        {"X11 session", {false, true, false, false}, AsChosen},
        {"Wayland session with XWayland", {false, true, true, true}, XWayland},
        {"Wayland display only in the environment", {false, true, true, false}, XWayland},
        {"session type only", {false, true, false, true}, XWayland},
        {"Wayland without an X display", {false, false, true, true}, AsChosen},
        {"a Wayland display where nothing listens, no X display", {false, false, true, true, false}, WaylandGone},
        {"a Wayland display where nothing listens, and an X display", {false, true, true, true, false}, XWayland},
        {"chosen, a Wayland display where nothing listens", {true, false, true, true, false}, AsChosen},
        {"no display at all", {false, false, false, false}, None},
        {"no display, but the session type says Wayland", {false, false, false, true}, None},
        {"chosen, in a Wayland session", {true, true, true, true}, AsChosen},
        {"chosen, without any display (offscreen)", {true, false, false, false}, AsChosen},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ChooseWindowSystem(c.session), c.expected) << c.what;
}

}  // namespace
