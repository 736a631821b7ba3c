// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "configuration/frame_switch.h"

namespace {

// Runs one table of stored positions through PlaceForNextFrame and compares each returned point.
// Turning the frame off adds its left and top margins, turning it on subtracts them, and a state
// that is kept leaves the point as it was.
TEST(FrameSwitch, TheInsideStaysWhereTheHostSeesIt)
{
    // A title bar of 20 px and a border of 1 px.
    const QMargins frame(1, 20, 1, 1);
    struct Case {
        const char *what;
        QPoint stored;
        bool framed_now;
        bool framed_next;
        QPoint next;
    };
    // With left 1 and top 20, {30, 640} becomes {31, 660} and back again. At the limits each axis
    // is held on its own: -100000 - 1 stays -100000 while 100000 - 20 gives 99980.
    const Case cases[] = {
        {"frame off: the bare strip where the inside was", {30, 640}, true, false, {31, 660}},
        {"frame on: the frame around where the bare strip is", {31, 660}, false, true, {30, 640}},
        {"frame kept", {30, 640}, true, true, {30, 640}},
        {"bare kept", {30, 640}, false, false, {30, 640}},
        {"beyond the top-left screen edges", {-1, -20}, true, false, {0, 0}},
        {"framed from the top-left corner", {0, 0}, false, true, {-1, -20}},
        {"within the file's limits", {-100000, 100000}, false, true, {-100000, 99980}},
        {"within the file's limits the other way", {100000, 99990}, true, false, {100000, 100000}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PlaceForNextFrame(c.stored, frame, c.framed_now, c.framed_next), c.next) << c.what;
    EXPECT_EQ(PlaceForNextFrame({30, 640}, QMargins(), true, false), QPoint(30, 640)) << "no frame known";
}

}  // namespace
