// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <map>
#include <vector>

#include "keeping/follower.h"

namespace {

using namespace std::chrono_literals;
using Clock = Stillness::Clock;
using Found = Sighting::Found;

// A file as another program leaves it from a moment on: what a read finds,
// and whether its stamp moves (a change of rights moves none of it).
struct FileAt {
    int ms;
    Found found;
    QByteArray bytes = {};
    bool moves = true;
};

struct Taken {
    int ms;
    QByteArray bytes;
    bool operator==(const Taken &) const = default;
};

void PrintTo(const Taken &taken, std::ostream *out)
{
    *out << taken.ms << " ms: \"" << taken.bytes.constData() << '"';
}

// The rule polled every 10 ms for `until_ms` over a file that changes as
// `writes` say, read when the rule says so; what it took, and when. At
// `read_moves_at` the file moves while it is read; at `read_ahead_at` the
// next write lands between the stamp and the read. No two reads come less
// than `at_most_every_ms` apart.
std::vector<Taken> Follow(const std::vector<FileAt> &writes, int until_ms, int read_moves_at = -1,
                          int read_ahead_at = -1, int at_most_every_ms = 0)
{
    const Clock::time_point start{};
    Stillness rule{std::chrono::milliseconds(at_most_every_ms)};
    rule.Start(FileStamp{true, 1, 0, 0}, start);
    FileStamp stamp{true, 1, 0, 0};
    Sighting file{stamp, QByteArray("first"), 0, Found::Read};
    std::vector<Taken> taken;
    auto next = writes.begin();
    for (int ms = 0; ms <= until_ms; ms += 10) {
        for (; next != writes.end() && next->ms <= ms; ++next) {
            if (next->moves)
                stamp.modified_ns = next->ms + 1;
            file = {stamp, next->found == Found::Read ? std::optional(next->bytes) : std::nullopt, 0, next->found};
        }
        if (!rule.Due(stamp, start + std::chrono::milliseconds(ms)))
            continue;
        Sighting seen = file;
        seen.moved_while_read = ms == read_moves_at;
        if (ms == read_ahead_at && next != writes.end()) {
            seen.stamp.modified_ns = next->ms + 1;
            seen.bytes = next->bytes;
        }
        if (rule.Taken(seen, start + std::chrono::milliseconds(ms)))
            taken.push_back({ms, seen.found == Found::Read ? *seen.bytes : QByteArray("<") + char('0' + int(seen.found)) + '>'});
    }
    return taken;
}

// Each case names what a wrong rule would do instead.
struct Case {
    const char *what;
    std::vector<FileAt> writes;
    int until_ms;
    std::vector<Taken> taken;
    int read_moves_at = -1;
    int read_ahead_at = -1;
    int at_most_every_ms = 0;
};

class StillnessRule : public ::testing::TestWithParam<Case> {};

TEST_P(StillnessRule, TakesAChangeOnceStill)
{
    const Case &c = GetParam();
    EXPECT_EQ(Follow(c.writes, c.until_ms, c.read_moves_at, c.read_ahead_at, c.at_most_every_ms), c.taken) << c.what;
}

const QByteArray unreadable = QByteArray("<") + char('0' + int(Found::Unreadable)) + '>';

INSTANTIATE_TEST_SUITE_P(
    Cases, StillnessRule,
    ::testing::Values(
        // Read exactly once it has been still for the moment, not sooner.
        Case{"one write, read once still", {{0, Found::Read, "Ann"}}, 2000, {{200, "Ann"}}},
        // Two writes 150 ms apart: the first is never read half-way.
        Case{"the stillness begins again at each move",
             {{0, Found::Read, "An"}, {150, Found::Read, "Ann"}},
             2000,
             {{350, "Ann"}}},
        // A writer that stalls 270 ms between its truncate and its write:
        // the empty moment is no text.
        Case{"an empty moment inside a write", {{0, Found::Read, ""}, {270, Found::Read, "Ann"}}, 2000, {{470, "Ann"}}},
        // Emptied for good: taken once it has stayed empty a whole wait.
        Case{"emptied and left so", {{0, Found::Read, ""}}, 3000, {{1000, ""}}},
        // A change of rights moves no stamp: looked at again by itself.
        Case{"unreadable, then readable without a write",
             {{0, Found::Unreadable}, {700, Found::Read, "Ann", false}},
             3000,
             {{200, unreadable}, {700, "Ann"}}},
        Case{"unreadable, then readable a moment later",
             {{0, Found::Unreadable}, {900, Found::Read, "Ann", false}},
             3000,
             {{200, unreadable}, {700, unreadable}, {1200, "Ann"}}},
        // Moved while read: read again, never taken half-way.
        Case{"moved while read", {{0, Found::Read, "Ann"}}, 2000, {{210, "Ann"}}, 200},
        // Written again after the stamp said still: that version is not
        // still yet.
        Case{"written between the stamp and the read",
             {{0, Found::Read, "An"}, {205, Found::Read, "Ann"}},
             2000,
             {{410, "Ann"}},
             -1,
             200},
        // A file read at most every two seconds (a database whose writer a
        // read holds up): a change waits for the interval, then for nothing
        // more once still...
        Case{"a change soon after the last read waits for the interval",
             {{0, Found::Read, "Ann"}, {2500, Found::Read, "Bob"}, {7000, Found::Read, "Cy"}},
             8000,
             {{2000, "Ann"}, {4000, "Bob"}, {7200, "Cy"}},
             -1,
             -1,
             2000},
        // ...a file that could not be read is tried again no sooner...
        Case{"unreadable, tried again at the interval",
             {{0, Found::Unreadable}, {2500, Found::Read, "Ann", false}},
             5000,
             {{2000, unreadable}, {4000, "Ann"}},
             -1,
             -1,
             2000},
        // ...nor half-way through a write begun as the interval ends, however
        // long ago the first change since the last read...
        Case{"a write under way as the interval ends",
             {{0, Found::Read, "Ann"},
              {2100, Found::Read, "Bob"},
              {3990, Found::Read, "Bob, C"},
              {4100, Found::Read, "Bob, Cy"}},
             6000,
             {{2000, "Ann"}, {4300, "Bob, Cy"}},
             -1,
             -1,
             2000},
        // ...and a read that met the writer counts as a read.
        Case{"moved while read, read again at the interval",
             {{0, Found::Read, "Ann"}},
             5000,
             {{4000, "Ann"}},
             2000,
             -1,
             2000}));

// A writer every 100 ms for four seconds: followed about a second behind,
// and its last version taken shortly after it stops.
TEST(StillnessRule, FollowsAWriterThatNeverStopsAtMostASecondBehind)
{
    std::vector<FileAt> writes;
    for (int ms = 0; ms < 4000; ms += 100)
        writes.push_back({ms, Found::Read, "v" + QByteArray::number(ms)});
    const std::vector<Taken> taken = Follow(writes, 6000);
    ASSERT_FALSE(taken.empty());
    EXPECT_EQ(taken.front().ms, 1000) << "the first change taken after the longest wait";
    // The wait begins again at the first write after a take.
    for (size_t i = 1; i < taken.size(); ++i)
        EXPECT_LE(taken[i].ms - taken[i - 1].ms, 1100) << "no longer than the wait and one write between two takes";
    EXPECT_EQ(taken.back(), (Taken{3900 + 200, "v3900"})) << "the last version once still";
}

}  // namespace
