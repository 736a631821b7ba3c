// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "store/known_file.h"

namespace {

constexpr qint64 second = 1'000'000'000;

TEST(KnownFile, AStampTellsVersionsApartAndDoubtsOnlyWithinTheClockTickAndLag)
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
        {"untouched, long after its last write", seen, 90 * second, Same},
        {"renamed over: another file", {true, 8, 100, 50 * second}, 90 * second, Changed},
        {"rewritten in place, longer", {true, 7, 120, 50 * second}, 90 * second, Changed},
        {"rewritten in place, later", {true, 7, 100, 91 * second}, 90 * second, Changed},
        {"deleted", {}, 90 * second, Changed},
        // Seen soon after its last write: a same-size rewrite in the same
        // two-second tick of a FAT clock would keep every field, and the
        // file system's clock may be behind the wall clock that dates the
        // sighting, by a few ms on a local disk, by seconds on a server.
        {"seen just after a write", seen, 51 * second, CompareBytes},
        {"seen past the tick, by a clock 3.9 ms behind", seen, 52 * second + 3'900'000, CompareBytes},
        {"seen past the tick, by a server's clock 8 s behind", seen, 60 * second, CompareBytes},
        {"seen at the edge of the tick and the lag", seen, 62 * second, CompareBytes},
        {"seen just past it", seen, 62 * second + 1, Same},
        {"written by a clock ahead of the sighting's", seen, 49 * second, CompareBytes},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CheckStamp({seen, QByteArray("x"), c.seen_at}, c.now), c.check) << c.what;
    EXPECT_EQ(CheckStamp({FileStamp{}, std::nullopt, 0}, FileStamp{}), Same) << "still absent";
}

}  // namespace
