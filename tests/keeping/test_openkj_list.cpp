// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <set>
#include <thread>

#include "folder_helpers.h"
#include "keeping/known_file.h"
#include "keeping/openkj_list.h"
#include "openkj_fixture.h"

namespace {

using namespace std::chrono_literals;

// Runs an OpenKjList against real database and settings files and checks the line of text it makes
// of them. A test writes the files through the fixture's OpenKj, calls Follow, then waits with
// SpinUntil until the entries, the state or the reason is the one expected. The callback records
// each change of the entries in seen, so that a list shown only in passing can be judged too. Most
// tests let the list poll by itself; the one about the times of looks builds its own list on a
// clock it moves by hand.
class OpenKjListTest : public InScratchFolder {
protected:
    void SetUp() override
    {
        InScratchFolder::SetUp();
        // The paths come from the current folder, so the base's SetUp has to run first.
        database = QDir::current().absoluteFilePath(QStringLiteral("openkj.sqlite"));
        settings = QDir::current().absoluteFilePath(QStringLiteral("OpenKJ.conf"));
        // A call that leaves the entries as last recorded adds nothing, so neighbours in seen
        // always differ. The settings path is fixed here, while Follow names the database.
        list = std::make_unique<OpenKjList>(nullptr, [this] {
            if (seen.empty() || seen.back() != list->Entries())
                seen.push_back(list->Entries());
        }, settings);
    }
    void TearDown() override
    {
        // The list goes before the base tears down, so nothing follows the files by then.
        list.reset();
        InScratchFolder::TearDown();
    }
    // The first look's finding: a list, or why there is none.
    bool Looked()
    {
        // An empty rotation passes too, as its entry is "Up next: nobody yet" and not an empty
        // list. A test that calls Follow again on the same list relies on the earlier finding
        // being given up at once; otherwise this returns on the old one.
        return SpinUntil([&] { return !list->Entries().isEmpty() || list->Now() != OpenKjList::State::Followed; });
    }
    bool Shows(const QString &text, int ms = 10000)
    {
        return SpinUntil([&] { return list->Entries() == QStringList{text}; }, ms);
    }

    QString database;
    QString settings;
    std::unique_ptr<OpenKjList> list;
    std::vector<QStringList> seen;
};

const std::vector<Singer> five = {{1, "Ana"}, {2, "Bob"}, {3, "Cy"}, {4, "Dee"}, {5, "Eve"}};

TEST_F(OpenKjListTest, ReadsTheRotationAsHostsWantIt)
{
    struct Case {
        const char *what;
        std::function<void(OpenKj &)> make;
        int wanted;
        const char *text;  // or, with a why, nothing
        // A reason does not rule out a list: version 107 is read as usual and its number still
        // reported.
        const char *why = "";
    };
    const Case cases[] = {
        {"the order", [](OpenKj &k) { k.Rotate(five, 1); }, 3, "Now singing: Ana \u2022 Up next: 1) Bob 2) Cy 3) Dee"},
        {"the wrap after the current singer", [](OpenKj &k) { k.Rotate(five, 4); }, 3,
         "Now singing: Dee \u2022 Up next: 1) Eve 2) Ana 3) Bob"},
        {"the skip rule: nothing waiting, or no song at all",
         [](OpenKj &k) {
             // The third value counts songs waiting, the fourth songs played. Bob has only played
             // ones and Cy has none, so both are left out, and Dee, with two waiting, takes number
             // 2.
             k.Rotate({{1, "Ana"}, {2, "Bob", 0, 2}, {3, "Cy", 0, 0}, {4, "Dee", 2, 1}, {5, "Eve"}}, 5);
         },
         3, "Now singing: Eve \u2022 Up next: 1) Ana 2) Dee"},
        {"the current singer's song already marked played", [](OpenKj &k) { k.Rotate({{1, "Ana", 0, 1}, {2, "Bob"}}, 1); },
         3, "Now singing: Ana \u2022 Up next: 1) Bob"},
        {"a removed singer's songs stay behind",
         [](OpenKj &k) {
             k.Rotate(five, 1);
             // Only the singer's row goes. A reader that started from the queued songs would still
             // find Bob's.
             k.Run("DELETE FROM rotationSingers WHERE singerid = 2");
         },
         2, "Now singing: Ana \u2022 Up next: 1) Cy 2) Dee"},
        {"fewer than wanted", [](OpenKj &k) { k.Rotate({{1, "Ana"}, {2, "Bob"}}, 2); }, 20,
         "Now singing: Bob \u2022 Up next: 1) Ana"},
        {"nobody current", [](OpenKj &k) { k.Rotate(five, -1); }, 2, "Up next: 1) Ana 2) Bob"},
        {"no settings file: nobody current",
         [](OpenKj &k) {
             // Cy is made current first, so the expected line without "Now singing" shows that
             // this comes from the settings file alone.
             k.Rotate(five, 3);
             QFile::remove(QStringLiteral("OpenKJ.conf"));
         },
         1, "Up next: 1) Ana"},
        {"an empty rotation", [](OpenKj &k) { k.Rotate({}, -1); }, 3, "Up next: nobody yet"},
        {"a version not seen before, with the columns read",
         [](OpenKj &k) {
             k.Rotate(five, 5);
             k.Run("PRAGMA user_version = 107");
         },
         1, "Now singing: Eve \u2022 Up next: 1) Ana", "database version 107, not seen before"},
        {"a missing column",
         [](OpenKj &k) {
             k.Rotate(five, 1);
             k.Run("ALTER TABLE queueSongs DROP COLUMN played");
         },
         3, nullptr, "no column queueSongs.played in database version 106"},
        {"a missing table",
         [](OpenKj &k) {
             k.Rotate(five, 1);
             k.Run("DROP TABLE rotationSingers");
         },
         3, nullptr, "no table rotationSingers in database version 106"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a database of its own, while the settings file is shared and written anew
        // by the case's Rotate.
        database = QDir::current().absoluteFilePath(QStringLiteral("case-%1.sqlite").arg(n++));
        {
            OpenKj openkj(database, settings);
            openkj.Make();
            c.make(openkj);
        }
        list->Follow(database, c.wanted);
        ASSERT_TRUE(Looked());
        EXPECT_EQ(list->Entries(), c.text ? QStringList{QString::fromUtf8(c.text)} : QStringList());
        EXPECT_EQ(list->Now(), c.text ? OpenKjList::State::Followed : OpenKjList::State::Unreadable);
        // Compared in the good cases too, where the reason has to be empty.
        EXPECT_EQ(list->Why(), QString::fromUtf8(c.why));
    }
}

TEST_F(OpenKjListTest, AFileThatIsNoDatabaseOrNoneIsSaidPlainly)
{
    list->Follow(database, 3);
    ASSERT_TRUE(Looked());
    EXPECT_EQ(list->Now(), OpenKjList::State::Missing);
    // SQLite creates a missing file when it opens one in its default mode, so a plain open by the
    // reader would show here.
    EXPECT_FALSE(QFile::exists(database)) << "never made";
    // This makes 1,340 bytes, well past SQLite's 100-byte header, so the file is refused for its
    // content and not for being short. Follow is not called again: the file's appearance alone has
    // to bring the look.
    WriteFile(database, QByteArray("This is no database, but a text file long enough to look like one.\n").repeated(20));
    ASSERT_TRUE(SpinUntil([&] { return list->Now() == OpenKjList::State::Unreadable; }, 5000));
    EXPECT_EQ(list->Why(), QStringLiteral("not read: file is not a database"));
}

// A writer holding the database past the look's half second: the line
// says so, the last list stays, and the next look after the lock reads on.
TEST_F(OpenKjListTest, ALockedDatabaseKeepsTheLastListUntilItIsFree)
{
    OpenKj openkj(database, settings);
    openkj.Make();
    openkj.Rotate(five, 1);
    list->Follow(database, 1);
    ASSERT_TRUE(Shows(QStringLiteral("Now singing: Ana \u2022 Up next: 1) Bob")));
    // The new name stays uncommitted under the lock, but Current writes the settings file at once.
    // A look now could learn that Bob is current without being able to read the rotation, and must
    // not mix that with the old list.
    openkj.Run("BEGIN EXCLUSIVE");
    openkj.Run("UPDATE rotationSingers SET name = 'Bobby' WHERE singerid = 2");
    openkj.Current(2);
    ASSERT_TRUE(SpinUntil([&] { return list->Now() == OpenKjList::State::Unreadable; }, 10000));
    EXPECT_EQ(list->Why(), QStringLiteral("the database is locked by another program"));
    EXPECT_EQ(list->Entries(), QStringList{QStringLiteral("Now singing: Ana \u2022 Up next: 1) Bob")});
    openkj.Run("COMMIT");
    EXPECT_TRUE(Shows(QStringLiteral("Now singing: Bobby \u2022 Up next: 1) Cy")));
    EXPECT_EQ(list->Now(), OpenKjList::State::Followed);
    EXPECT_EQ(list->Why(), QString());
}

// OpenKJ's files stay exactly as they were, and no lock outlives a look:
// OpenKJ can take the database for itself at once.
TEST_F(OpenKjListTest, ALookWritesNothingAndHoldsNoLock)
{
    OpenKj openkj(database, settings);
    openkj.Make();
    openkj.Rotate(five, 3);
    // Both are taken after the last write and before Follow. The stamp also tells a rewrite with
    // the very same bytes, which comparing the content would miss.
    const QByteArray bytes = ReadFile(database);
    const FileStamp stamp = StampOf(database);
    const QByteArray settings_bytes = ReadFile(settings);
    const FileStamp settings_stamp = StampOf(settings);
    list->Follow(database, 3);
    ASSERT_TRUE(Shows(QStringLiteral("Now singing: Cy \u2022 Up next: 1) Dee 2) Eve 3) Ana")));
    EXPECT_EQ(ReadFile(database), bytes);
    EXPECT_EQ(StampOf(database), stamp);
    EXPECT_EQ(ReadFile(settings), settings_bytes);
    EXPECT_EQ(StampOf(settings), settings_stamp);
    EXPECT_EQ(QDir::current().entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"OpenKJ.conf", "openkj.sqlite"}))
        << "no journal of the reader's";
    // Without a timeout a lock left behind makes BEGIN EXCLUSIVE fail at once; with one, the wait
    // could hide it.
    openkj.Run("PRAGMA busy_timeout = 0");
    EXPECT_TRUE(openkj.Run("BEGIN EXCLUSIVE"));
    openkj.Run("COMMIT");
}

// A settings file rewritten without a pause (a program of the host's that
// keeps saving): the rotation is read all the same, after the longest wait.
TEST_F(OpenKjListTest, FilesThatNeverStayStillAreReadAfterTheLongestWait)
{
    OpenKj openkj(database, settings);
    openkj.Make();
    openkj.Rotate(five, 1);
    list->Follow(database, 1);
    ASSERT_TRUE(Shows(QStringLiteral("Now singing: Ana \u2022 Up next: 1) Bob")));
    std::atomic<bool> done = false;
    std::thread writer([&] {
        while (!done) {
            // Despite the key's name the value is a singer's id: 3 is Cy. Each replacement is a
            // new file, about every 100 ms, so the 200 ms of stillness a look otherwise waits for
            // do not come.
            ReplaceFile(settings, "[General]\ncurrentRotationPosition=3\n");
            std::this_thread::sleep_for(100ms);
        }
    });
    // Not an ASSERT: returning here would destroy a thread not yet joined, which ends the whole
    // program.
    EXPECT_TRUE(Shows(QStringLiteral("Now singing: Cy \u2022 Up next: 1) Dee"), 15000));
    done = true;
    writer.join();
}

// When OpenKJ's files are looked at, on a clock of the test's own: the
// follower's timer is out of the way, the test polls every 50 ms of that
// clock and waits for each look it starts. Each case names what a wrong
// rule would do instead.
TEST_F(OpenKjListTest, LooksOnceAllAreStillAndAtMostEveryTwoSeconds)
{
    struct Step {
        // Has to be a multiple of 50, with the steps in rising order. The loop below compares for
        // equality, so a step it passes over never runs and holds up those after it.
        int ms;
        std::function<void(OpenKj &)> write;
    };
    struct Case {
        const char *what;
        std::vector<Step> steps;
        int until_ms;
        std::vector<int> looks;
        const char *shown = "Now singing: Ana \u2022 Up next: 1) Bob";
    };
    const auto current = [](OpenKj &k) { k.Current(2); };
    const char *bob = "Now singing: Bob \u2022 Up next: 1) Cy";
    // Empty bytes remove the journal, others write it. The bytes are copied because the step runs
    // long after this call has returned; the database path is read only then, so it is the running
    // case's own.
    const auto journal = [this](const QByteArray &bytes) {
        return [this, bytes](OpenKj &) {
            const QString name = database + QStringLiteral("-journal");
            bytes.isEmpty() ? void(QFile::remove(name)) : WriteFile(name, bytes);
        };
    };
    // A look comes 200 ms after the last write, but no sooner than 2,000 ms after the look before.
    // A write at 2500 gives 2700; one at 100 would give 300 and is held until 2000. With writes at
    // 2500 and 2650 the later one counts, giving 2850, and the journal removed at 2800 gives 3000.
    const Case cases[] = {
        {"nothing written: no look but the first", {}, 5000, {0}},
        {"the settings written just after a look: not before two seconds", {{100, current}}, 3000, {0, 2000}, bob},
        {"written later: once still, not sooner", {{2500, current}}, 4000, {0, 2700}, bob},
        {"the rotation, then the settings: once both are still",
         {{2500, [](OpenKj &k) { k.Run("UPDATE rotationSingers SET name = 'Bobby' WHERE singerid = 2"); }},
          {2650, current}},
         4000,
         {0, 2850},
         "Now singing: Bobby \u2022 Up next: 1) Cy"},
        {"a write under way in the journal: once it is done",
         {{2500, journal("page")}, {2650, journal("pages")}, {2800, journal({})}},
         4000,
         {0, 3000}},
        {"a locked database: tried again every two seconds, without a write",
         {{100,
           [](OpenKj &k) {
               k.Run("BEGIN EXCLUSIVE");
               // This write brings the look at 2000, which meets the lock. Those at 4000 and 6000
               // come with nothing written since, and the next would be due after the case ends at
               // 6500.
               k.Current(2);
           }}},
         6500,
         {0, 2000, 4000, 6000},
         "Now singing: Ana \u2022 Up next: 1) Bob"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        database = QDir::current().absoluteFilePath(QStringLiteral("timed-%1.sqlite").arg(n++));
        OpenKj openkj(database, settings);
        openkj.Make();
        openkj.Rotate(five, 1);
        Follower::Clock::time_point now{};
        // With an hour between its own polls, the list moves only when the test calls Poll.
        OpenKjList timed(nullptr, [] {}, settings, {.now = [&] { return now; }, .poll_every = std::chrono::hours(1)});
        std::vector<int> looks;
        int ms = 0;
        timed.OnLooked([&](const Sighting &, bool) { looks.push_back(ms); });
        timed.Follow(database, 1);
        // The first look has to end before the clock moves, so that it is recorded at 0.
        ASSERT_TRUE(SpinUntil([&] { return !timed.Looking(); }));
        auto step = c.steps.begin();
        for (ms = 50; ms <= c.until_ms; ms += 50) {
            // The clock moves first, then the writes due are made, then the list polls: a write at
            // 2500 is noticed at 2500, and its stillness counts from there.
            now = Follower::Clock::time_point{} + std::chrono::milliseconds(ms);
            for (; step != c.steps.end() && step->ms == ms; ++step)
                step->write(openkj);
            timed.Poll();
            // A look still running into the next round would be recorded 50 ms or more too late.
            ASSERT_TRUE(SpinUntil([&] { return !timed.Looking(); }));
        }
        EXPECT_EQ(looks, c.looks);
        EXPECT_EQ(timed.Entries(), QStringList{QString::fromUtf8(c.shown)});
    }
}

// OpenKJ starting song after song, a singer joining each time: every list
// the ticker gets is one OpenKJ wrote, never half a reorder, never a new
// singer with the old order; and the last one comes.
TEST_F(OpenKjListTest, FollowsOpenKjsRewritesAndNeverShowsHalfOfOne)
{
    const int steps = 12;
    // Step i: singers 0 to i + 3, singer i singing at the top.
    const auto step = [](int i) {
        // Step 1 has singers 0 to 4 in the order 1, 2, 3, 4, 0, with ids one higher than their
        // numbers.
        std::vector<Singer> rotation;
        for (int k = 0; k < i + 4; ++k) {
            const int s = (i + k) % (i + 4);
            rotation.push_back({s + 1, QStringLiteral("Singer %1").arg(s), 1, 1});
        }
        return rotation;
    };
    const auto text = [](int i) {
        // The newcomer of step i, singer i + 3, is always third here, so a line that joins the new
        // singer with the old order matches no step.
        QString next;
        for (int k = 1; k <= 3; ++k)
            next += QStringLiteral(" %1) Singer %2").arg(k).arg((i + k) % (i + 4));
        return QStringLiteral("Now singing: Singer %1 \u2022 Up next:%2").arg(i).arg(next);
    };
    std::set<QString> written;
    for (int i = 0; i < steps; ++i)
        written.insert(text(i));
    {
        OpenKj openkj(database, settings);
        openkj.Make();
        openkj.Rotate(step(0), 1);
    }
    list->Follow(database, 3);
    ASSERT_TRUE(Shows(text(0)));
    seen.clear();
    std::atomic<bool> done = false;
    std::thread writer([&] {
        OpenKj openkj(database, settings);
        // The fixed seed repeats the same pauses in each run. Many are shorter than the two
        // seconds between looks, so lists may be skipped; the test asks only that those shown were
        // written.
        std::mt19937 random(11);
        for (int i = 1; i < steps; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution(50, 1500)(random)));
            // For a moment the settings name nobody, then the singer at the
            // top: the moment is no list to show. OpenKJ's is some 10 ms;
            // longer here, so that a look without the stillness would meet it.
            const std::vector<Singer> rotation = step(i);
            // No singer has the id -2, so a look in this moment would give a line without "Now
            // singing", which is not in written. The 120 ms stay below the 200 ms of stillness.
            openkj.Rotate(rotation, -2);
            std::this_thread::sleep_for(120ms);
            openkj.Current(rotation.front().id);
        }
        done = true;
    });
    SpinUntil([&] { return done.load(); }, 60000);
    writer.join();
    EXPECT_TRUE(Shows(text(steps - 1)));
    for (const QStringList &entries : seen) {
        // Stops the test before front() is called on an empty list.
        ASSERT_EQ(entries.size(), 1);
        EXPECT_TRUE(written.count(entries.front())) << entries.front().toStdString();
    }
}

}  // namespace
