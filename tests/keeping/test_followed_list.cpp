// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QSaveFile>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <random>
#include <thread>

#include "keeping/followed_list.h"
#include "folder_helpers.h"
#include "keeping/refusing_platform.h"
#include "store/whole_file.h"

namespace {

using namespace std::chrono_literals;

// A relative name: it lands in the scratch folder because SetUp makes that the working directory.
const QString list_name = QStringLiteral("rotation.txt");

// The karaoke program's drawing text for a narrow strip: the list twice.
QByteArray Doubled(const QByteArray &list)
{
    // The bytes are a bullet in UTF-8. The separator follows the second copy too, so "Now: Ann"
    // becomes "Now: Ann • Now: Ann • ".
    return list + " \xe2\x80\xa2 " + list + " \xe2\x80\xa2 ";
}

// As the karaoke program writes its ticker file: opened with truncate, the
// file empty for a moment, then one write of the whole text, closed.
void WriteAsTheKaraokeProgram(const QString &name, const QByteArray &bytes)
{
    // Unbuffered, so the text goes out in the one write call and not in pieces or at the close.
    // The pause after opening keeps the truncated file empty long enough for a look to meet it;
    // the file closes when `file` goes out of scope.
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered));
    std::this_thread::sleep_for(1ms);
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Follows the list file in the scratch folder and keeps two records for the tests: `seen`, the
// lists the ticker was given, and `looks`, the stamps of the looks that were taken. Both fill only
// while the event loop runs or within a call to the list, so the tests wait through Followed and
// Shows.
class FollowedListTest : public InScratchFolder {
protected:
    void SetUp() override
    {
        InScratchFolder::SetUp();
        // The callback reads through `list`, which is set only once make_unique returns, so it
        // relies on not being called during construction. A call that brings the same entries as
        // the last one adds nothing to `seen`; the first call is noted even when the list is
        // empty.
        list = std::make_unique<FollowedList>(nullptr, [this] {
            if (seen.empty() || seen.back() != list->Entries())
                seen.push_back(list->Entries());
        });
        list->OnLooked([this](const Sighting &sighting, bool taken) {
            if (taken)
                looks.push_back(sighting.stamp);
        });
    }
    void TearDown() override
    {
        // The list goes first, while the vectors its callbacks write to still exist and before the
        // base class leaves the scratch folder its relative name depends on.
        list.reset();
        InScratchFolder::TearDown();
    }
    // Until a look has taken the list file as it is now.
    bool Followed(int ms = 3000)
    {
        // The stamp is taken once, at the call, and sought among all looks so far. Call this after
        // the write it should wait for; a later write is not waited for.
        const FileStamp now = StampOf(list_name);
        return SpinUntil([&] { return std::find(looks.begin(), looks.end(), now) != looks.end(); }, ms);
    }
    bool Shows(const QStringList &entries, int ms = 3000)
    {
        // Returns at once if the entries already match, so it proves a change only when the list
        // showed something else before.
        return SpinUntil([&] { return list->Entries() == entries; }, ms);
    }

    // Song changes: 1 to 3 writes a second, each a new rotation, from
    // another thread; every text the ticker is given must be one of them.
    void FollowAWriter(const std::function<void(const QByteArray &)> &write)
    {
        std::vector<QStringList> written;
        std::vector<QByteArray> texts;
        // `texts` holds the bytes for the disk and `written` the entries expected from them. Odd
        // singers are doubled on disk but expected once. Each text is a single line and so a
        // single entry: singer 0 gives "Now: Singer 0 - Song" followed by "Next" for singers 1 to
        // 3.
        for (int singer = 0; singer < 10; ++singer) {
            QByteArray text = "Now: Singer " + QByteArray::number(singer) + " - Song";
            for (int next = singer + 1; next < singer + 4; ++next)
                text += " \xe2\x80\xa2 Next: Singer " + QByteArray::number(next);
            texts.push_back(singer % 2 ? Doubled(text) : text);
            written.push_back({QString::fromUtf8(text)});
        }
        write(texts.front());
        list->Follow(list_name);
        // Checked without waiting: Follow must have read the file before it returns.
        ASSERT_EQ(list->Entries(), written.front());
        std::atomic<bool> done = false;
        std::thread writer([&] {
            // A fixed seed, so the pauses are the same at each run.
            std::mt19937 random(7);
            for (size_t i = 1; i < texts.size(); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution(330, 1000)(random)));
                write(texts[i]);
            }
            done = true;
        });
        // The event loop runs here while the other thread writes. Nine pauses of at most a second
        // stay well within the 20 seconds. The join must follow before this function ends, since
        // the thread uses its locals.
        SpinUntil([&] { return done.load(); }, 20'000);
        writer.join();
        EXPECT_TRUE(Shows(written.back(), 1500)) << "the last rotation within moments";
        // In the order written, none but those written: never an empty or a
        // half-written file, never the doubled form.
        auto at = written.begin();
        // The search starts at the last match, not at the beginning, so versions may be skipped
        // but not come back: 0, 2, 3 passes, while 0, 2, 1 finds no 1 after 2 and fails.
        for (const QStringList &entries : seen) {
            at = std::find(at, written.end(), entries);
            ASSERT_NE(at, written.end()) << entries.join(u'|').toStdString();
        }
        // With ten rotations, at least five must have been shown.
        EXPECT_GE(seen.size(), written.size() / 2) << "the changes followed, not only the last";
        EXPECT_EQ(ReadFile(list_name), texts.back()) << "never written";
        EXPECT_EQ(list->Now(), FollowedList::State::Followed);
    }

    std::unique_ptr<FollowedList> list;
    std::vector<QStringList> seen;
    std::vector<FileStamp> looks;
};

TEST_F(FollowedListTest, FollowsAWriterInPlaceAtSongChanges)
{
    FollowAWriter([](const QByteArray &text) { WriteAsTheKaraokeProgram(list_name, text); });
}

// Here the name passes to a new file at each change and is never empty in between, so following
// must survive the old file being replaced.
TEST_F(FollowedListTest, FollowsAWriterThatRenamesANewFileIn)
{
    FollowAWriter([](const QByteArray &text) { ReplaceFile(list_name, text); });
}

TEST_F(FollowedListTest, TheStartPlaceholderKeepsTheLastList)
{
    const QByteArray placeholder = Doubled("No ticker data");
    WriteAsTheKaraokeProgram(list_name, placeholder);
    list->Follow(list_name);
    EXPECT_EQ(list->Now(), FollowedList::State::Followed);
    EXPECT_TRUE(list->Entries().isEmpty()) << "no list yet";
    // The karaoke program's start: the placeholder twice, the real text
    // a moment later; and at its next start again.
    WriteAsTheKaraokeProgram(list_name, placeholder);
    // A placeholder leaves the entries as they are, so there is no change to wait for; the stamp
    // of a taken look shows that it was read.
    ASSERT_TRUE(Followed());
    WriteAsTheKaraokeProgram(list_name, Doubled("Now: Ann"));
    EXPECT_TRUE(Shows({"Now: Ann"}));
    for (const QByteArray &start : {placeholder, QByteArray("No ticker data"), placeholder}) {
        WriteAsTheKaraokeProgram(list_name, start);
        ASSERT_TRUE(Followed()) << start.constData();
        EXPECT_EQ(list->Entries(), QStringList{"Now: Ann"}) << start.constData();
    }
    WriteAsTheKaraokeProgram(list_name, "Now: Bob");
    EXPECT_TRUE(Shows({"Now: Bob"}));
    // The leading empty list is from before the first real text. None of the placeholders added an
    // entry, neither doubled nor single.
    EXPECT_EQ(seen, (std::vector<QStringList>{{}, {"Now: Ann"}, {"Now: Bob"}}));
}

TEST_F(FollowedListTest, ReadsAsTheMessageFileIsReadAndKeepsTheListWhenTheFileIsGone)
{
    // Encodings the message file takes, and their line ends: one entry a line.
    const struct {
        // The first row is not valid UTF-8 and is read as Windows-1252, the second drops its UTF-8
        // byte order mark, and the third is UTF-16. That one gives its length, as the text would
        // otherwise end at the first zero byte, and its literal is split so that the "A" is not
        // read as part of the hex escape.
        QByteArray bytes;
        QStringList entries;
    } texts[] = {
        {"Ann\r\nBob \x95 Caf\xe9\r\n", {"Ann", "Bob \u2022 Caf\u00e9"}},
        {"\xef\xbb\xbfZo\xc3\xab", {"Zo\u00eb"}},
        {QByteArray("\xff\xfe" "A\0n\0n\0", 8), {"Ann"}},
    };
    WriteFile(list_name, "first");
    list->Follow(list_name);
    for (const auto &text : texts) {
        ReplaceFile(list_name, text.bytes);
        EXPECT_TRUE(Shows(text.entries)) << text.bytes.toHex().constData();
    }
    const QStringList last = texts[std::size(texts) - 1].entries;
    const auto state_is = [this](FollowedList::State state) {
        return SpinUntil([&] { return list->Now() == state; });
    };
    ASSERT_TRUE(QFile::remove(list_name));
    EXPECT_TRUE(state_is(FollowedList::State::Missing));
    ASSERT_TRUE(QDir().mkdir(list_name));
    EXPECT_TRUE(state_is(FollowedList::State::Unreadable));
    EXPECT_EQ(list->Why(), "not a regular file");
    ASSERT_TRUE(QDir().rmdir(list_name));
    WriteFile(list_name, QByteArray(largest_file + 1, 'x'));
    const QString too_large = QStringLiteral("larger than %1").arg(QString::fromLatin1(largest_file_words));
    // The state was already Unreadable for the directory, so waiting for the state could return
    // before the new file was looked at. The changed reason shows that it was.
    EXPECT_TRUE(SpinUntil([&] { return list->Why() == too_large; })) << list->Why().toStdString();
    EXPECT_EQ(list->Now(), FollowedList::State::Unreadable);
    EXPECT_EQ(list->Entries(), last) << "the audience keeps the last list";
    WriteFile(list_name, "again");
    EXPECT_TRUE(Shows({"again"}));
    EXPECT_EQ(list->Now(), FollowedList::State::Followed);

    // Ending the following clears the entries, unlike a missing or unreadable file, which keeps
    // them.
    list->Follow({});
    EXPECT_EQ(list->Now(), FollowedList::State::NotFollowed);
    EXPECT_TRUE(list->Entries().isEmpty());
    WriteFile(list_name, "not followed");
    // A wait that must run out: it takes the full 500 ms when all is well.
    EXPECT_FALSE(Shows({"not followed"}, 500));
}

TEST_F(FollowedListTest, AListThatBecomesReadableAgainIsReadWithoutANewWrite)
{
    // Refusals match the exact path text, so this relies on the list reading the file under the
    // same name that Follow was given.
    RefusingPlatform platform;
    WriteFile(list_name, "Now: Ann");
    list->Follow(list_name);
    ASSERT_EQ(list->Entries(), QStringList{"Now: Ann"});
    // Made unreadable, rewritten once, made readable again: the rights
    // alone change, and nothing else moves.
    platform.Refuse(list_name, true);
    // Refused before the rewrite, so "Now: Bob" cannot be read early. The test's own write does
    // not go through the platform and still succeeds.
    ReplaceFile(list_name, "Now: Bob");
    ASSERT_TRUE(SpinUntil([&] { return list->Now() == FollowedList::State::Unreadable; }));
    EXPECT_EQ(list->Why(), "Permission denied");
    EXPECT_EQ(list->Entries(), QStringList{"Now: Ann"}) << "the audience keeps the last list";
    // Taken after the rewrite, so the comparison at the end shows that lifting the refusal alone,
    // with no new stamp, brought the new list.
    const FileStamp unchanged = StampOf(list_name);
    platform.Refuse(list_name, false);
    EXPECT_TRUE(Shows({"Now: Bob"}, 1500)) << "within about a second";
    EXPECT_EQ(list->Now(), FollowedList::State::Followed);
    EXPECT_EQ(StampOf(list_name), unchanged) << "no write";
}

}  // namespace
