// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "store/known_file.h"

namespace {

constexpr qint64 second = 1'000'000'000;

TEST(KnownFile, AStampTellsVersionsApartAndDoubtsOnlyWithinTheClockTick)
{
    const FileStamp seen{true, 7, 100, 50 * second};
    struct Case {
        const char *what;
        FileStamp now;
        qint64 seen_at;  // when the stamp `seen` was taken
        StampCheck check;
    };
    using enum StampCheck;
    const Case cases[] = {
        {"untouched, long after its last write", seen, 60 * second, Same},
        {"renamed over: another file", {true, 8, 100, 50 * second}, 60 * second, Changed},
        {"rewritten in place, longer", {true, 7, 120, 50 * second}, 60 * second, Changed},
        {"rewritten in place, later", {true, 7, 100, 61 * second}, 60 * second, Changed},
        {"deleted", {}, 60 * second, Changed},
        // Seen within two seconds of its last write: a same-size rewrite in
        // the same tick of a FAT clock would keep every field.
        {"seen just after a write", seen, 51 * second, CompareBytes},
        {"seen at the edge of the tick", seen, 52 * second, CompareBytes},
        {"seen just past it", seen, 52 * second + 1, Same},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CheckStamp({seen, QByteArray("x"), c.seen_at}, c.now), c.check) << c.what;
    EXPECT_EQ(CheckStamp({FileStamp{}, std::nullopt, 0}, FileStamp{}), Same) << "still absent";
}

}  // namespace
