// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/fake_windows.h"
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

TEST(WindowSystem, TheSessionIsTakenFromTheSystemAndTheWaylandSocketTriedOnlyWhereItDecides)
{
    using enum WindowSystem;
    struct Case {
        const char *what;
        bool chosen;
        std::optional<DisplayNames> displays;
        WaylandSocket socket;
        WindowSystem expected;
        bool socket_tried;
    };
    const Case cases[] = {
        {"one window system, as on Windows", false, std::nullopt, WaylandSocket::Stale, AsChosen, false},
        {"X11 session", false, DisplayNames{true, false, false}, WaylandSocket::Unset, AsChosen, false},
        {"Wayland session with XWayland", false, DisplayNames{true, true, true}, WaylandSocket::Stale, XWayland, false},
        {"Wayland alone, listening", false, DisplayNames{false, true, true}, WaylandSocket::Listening, AsChosen, true},
        {"Wayland alone, nothing listening", false, DisplayNames{false, true, true}, WaylandSocket::Stale, WaylandGone,
         true},
        {"chosen, Wayland alone, nothing listening", true, DisplayNames{false, true, true}, WaylandSocket::Stale,
         AsChosen, false},
        {"no display", false, DisplayNames{false, false, false}, WaylandSocket::Unset, None, false},
    };
    for (const Case &c : cases) {
        FakeWindows windows;
        windows.displays = c.displays;
        windows.wayland = c.socket;
        EXPECT_EQ(ChooseWindowSystem(c.chosen), c.expected) << c.what;
        EXPECT_EQ(windows.wayland_asked, c.socket_tried) << c.what;
    }
}

}  // namespace
