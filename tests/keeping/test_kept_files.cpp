// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

using namespace std::chrono_literals;

#include "keeping/kept_files.h"
#include "configuration/message_boxes.h"
#include "folder_helpers.h"
#include "keeping/keeper.h"
#include "keeping/recovery_copy.h"
#include "keeping/refusing_platform.h"
#include "store/settings_file.h"
#include "store/whole_file.h"

#ifdef Q_OS_LINUX
#include <atomic>
#include <dlfcn.h>

namespace {
// Runs once in the next sync of a file to disk, before the sync itself:
// another program's write while a slow disk (a USB stick, a network share)
// takes its time over the program's.
std::atomic<const std::function<void()> *> during_next_sync = nullptr;
}  // namespace

// Every sync of the test program goes through here, the saver's thread's too.
extern "C" int fsync(int fd)
{
    using Sync = int (*)(int);
    static const auto real = reinterpret_cast<Sync>(::dlsym(RTLD_NEXT, "fsync"));
    if (const std::function<void()> *meanwhile = during_next_sync.exchange(nullptr))
        (*meanwhile)();
    return real(fd);
}
#endif

namespace {


TEST_F(Keeper, SavesOnlyTheFileThatChanged)
{
    Start();
    Save();
    EXPECT_EQ(ReadFile("Ticker.txt"), "<missing>") << "what the start shows is taken as on disk";
    EXPECT_EQ(ReadFile("Ticker.ini"), "<missing>");

    Type(QStringLiteral("Ann\nBob\n\n"));
    Save();
    EXPECT_EQ(ReadFile("Ticker.txt"), OnDisk("Ann\nBob"));
    EXPECT_EQ(ReadFile("Ticker.ini"), "<missing>");

    // Dated an hour back: a rewrite would date it now.
    const auto written = std::chrono::floor<std::chrono::seconds>(std::filesystem::last_write_time("Ticker.txt")) - 1h;
    std::filesystem::last_write_time("Ticker.txt", written);
    settings.tx = 70;
    Save();
    EXPECT_EQ(ReadFile("Ticker.ini"), OnDisk(EncodeSettings(settings)));
    EXPECT_EQ(std::filesystem::last_write_time("Ticker.txt"), written) << "the message is not written again";
}

TEST_F(Keeper, AnOutsideChangeIsTakenOrAskedAbout)
{
    enum Answer { None, Take, Keep };
    struct Case {
        QString typed;  // null: nothing typed since the start
        Answer answer;
        QString editor_after;
        QByteArray file_after;
        int questions;
    };
    const QByteArray other = "Bob\r\nCarol\r\n";
    const Case cases[] = {
        // The editor's full text ends in one more line feed than its content.
        {{}, None, "Bob\nCarol\n\n", other, 0},
        {"Ann, typed\n", Keep, "Ann, typed\n", "Ann, typed", 1},
        {"Ann, typed\n", Take, "Bob\nCarol\n\n", other, 1},
        // Typed exactly what the other program wrote: nothing to choose.
        {"Bob\nCarol\n", None, "Bob\nCarol\n", other, 0},
    };
    for (const Case &c : cases) {
        ReplaceFile("Ticker.txt", "Ann");
        Type(QStringLiteral("Ann\n"));
        questions = 0;
        Start();
        if (!c.typed.isNull())
            Type(c.typed);
        const QString before = message;
        ReplaceFile("Ticker.txt", other);
        SpinUntil([&] { return question_open || message != before; }, 1500);
        EXPECT_EQ(question_open, c.questions > 0);
        if (c.answer == Take)
            files->TakeFileText();
        if (c.answer == Keep)
            files->KeepEditorText();
        EXPECT_FALSE(question_open);
        EXPECT_EQ(message, c.editor_after);
        files->WaitForSaves();
        EXPECT_EQ(ReadFile("Ticker.txt"), c.file_after);
        EXPECT_EQ(questions, c.questions);
        EXPECT_TRUE(boxes.empty());
        files.reset();
    }
}

TEST_F(Keeper, WhileTheHostChoosesTheOutsideChangeIsNotWrittenOver)
{
    ReplaceFile("Ticker.txt", "Ann");
    Start();
    Type(QStringLiteral("Ann, typed\n"));
    ReplaceFile("Ticker.txt", "Bob");
    ASSERT_TRUE(SpinUntil([&] { return question_open; }));
    settings.tx = 70;
    Save();
    EXPECT_EQ(ReadFile("Ticker.txt"), "Bob");
    EXPECT_EQ(ReadFile("Ticker.ini"), OnDisk(EncodeSettings(settings))) << "the settings are still saved";

    ReplaceFile("Ticker.txt", "Carol");
    ASSERT_TRUE(Followed());
    EXPECT_EQ(questions, 1) << "one question, about the latest text";
    files->TakeFileText();
    EXPECT_EQ(message, "Carol\n");

    // A signal with the question open: the host's typing wins, and says so.
    Type(QStringLiteral("Ann, typed again\n"));
    ReplaceFile("Ticker.txt", "Dave");
    ASSERT_TRUE(SpinUntil([&] { return question_open; }));
    testing::internal::CaptureStderr();
    EXPECT_TRUE(EndWrite());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadFile("Ticker.txt"), "Ann, typed again");
    EXPECT_NE(said.find("Another program's change of " + QuotedPath("Ticker.txt").toStdString() + " was replaced"), std::string::npos) << said;
}

TEST_F(Keeper, AChangeNotLookedAtYetIsNeverWrittenOver)
{
    // Another program's write lands just before the automatic save, before
    // the follow has looked at it, or while the save's new file is synced.
    struct Case {
        const char *what;
        std::function<void()> write;
        bool in_the_sync = false;
    };
    const auto same_size_and_time = [] {
        const auto time = std::filesystem::last_write_time("Ticker.txt");
        WriteFile("Ticker.txt", "Bob");
        std::filesystem::last_write_time("Ticker.txt", time);
    };
    const Case cases[] = {
        {"renamed over", [] { ReplaceFile("Ticker.txt", "Bob"); }},
        {"in place, longer", [] { WriteFile("Ticker.txt", "Bobby"); }},
        // Same size, and the time on disk put back: only the bytes tell.
        {"in place, same size and time", same_size_and_time},
#ifdef Q_OS_LINUX
        {"renamed over during the sync", [] { ReplaceFile("Ticker.txt", "Bob"); }, true},
        {"in place, same size and time, during the sync", same_size_and_time, true},
#endif
    };
    for (const Case &c : cases) {
        WriteFile("Ticker.txt", "Ann");
        Type(QStringLiteral("Ann\n"));
        questions = 0;
        Start();
        Type(QStringLiteral("Ann, typed\n"));
#ifdef Q_OS_LINUX
        if (c.in_the_sync)
            during_next_sync = &c.write;
        else
#endif
            c.write();
        Save();
#ifdef Q_OS_LINUX
        EXPECT_EQ(during_next_sync.exchange(nullptr), nullptr) << c.what << ": the save synced";
#endif
        EXPECT_NE(ReadFile("Ticker.txt"), "Ann, typed") << c.what;
        EXPECT_TRUE(SpinUntil([&] { return question_open; }, 1500))
            << c.what << ": looked at, as another program's change";
        files->KeepEditorText();
        files->WaitForSaves();
        EXPECT_EQ(ReadFile("Ticker.txt"), "Ann, typed") << c.what << ": the host's choice";
        files.reset();
    }
}

TEST_F(Keeper, AnEndLooksAtAnotherProgramsWriteFirst)
{
    for (const bool typed : {false, true}) {
        ReplaceFile("Ticker.txt", "Ann");
        Type(QStringLiteral("Ann\n"));
        Start();
        if (typed)
            Type(QStringLiteral("Ann, typed\n"));
        ReplaceFile("Ticker.txt", "Bob\r\n");  // not followed yet
        testing::internal::CaptureStderr();
        EXPECT_TRUE(EndWrite());
        const std::string said = testing::internal::GetCapturedStderr();
        // Both changed: the host's typing exists nowhere else. Otherwise the
        // other program's list stays as it wrote it.
        EXPECT_EQ(ReadFile("Ticker.txt"), typed ? "Ann, typed" : "Bob\r\n");
        EXPECT_EQ(said.find("was replaced") != std::string::npos, typed) << said;
        files.reset();
    }
}

TEST_F(Keeper, AFailedSaveIsShownTriedAgainAndClearedOnceASaveWorks)
{
    Start();
    // A paste past the limit: nothing is written, and the host is told.
    Type(QString(largest_message + 10, u'x'));
    testing::internal::CaptureStderr();
    Save();
    EXPECT_EQ(ReadFile("Ticker.txt"), "<missing>");
    EXPECT_TRUE(notice.startsWith("Not saved: longer than 524,288 characters")) << notice.toStdString();
    // A folder in the way: tried again without a new change, said once on
    // standard error, and written by a retry once the folder is gone.
    ASSERT_TRUE(QDir().mkdir("Ticker.txt"));
    Type(QStringLiteral("Ann\nBob\n"));
    Save();
    EXPECT_TRUE(notice.startsWith("Not saved: not a regular file")) << notice.toStdString();
    files->WaitForSaves();
    const int failed = saves_ended;
    ASSERT_TRUE(SpinUntil([&] { return saves_ended >= failed + 2; }, 10'000)) << "tried again";
    EXPECT_TRUE(QFileInfo("Ticker.txt").isDir());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
    ASSERT_TRUE(QDir().rmdir("Ticker.txt"));
    ASSERT_TRUE(SpinUntil([] { return ReadFile("Ticker.txt") == OnDisk("Ann\nBob"); }, 4000)) << "the retry writes";
    files->WaitForSaves();
    EXPECT_TRUE(notice.isEmpty());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Keeper, ASaveEndingDuringAFollowStartsNoFollowInsideIt)
{
    WriteFile("Ticker.txt", "Ann");
    // On a whole second, which every system puts back exactly: under wine a
    // time with a fraction came back different.
    const auto time = std::chrono::floor<std::chrono::seconds>(std::filesystem::last_write_time("Ticker.txt"));
    std::filesystem::last_write_time("Ticker.txt", time);
    const qint64 stamped = StampOf("Ticker.txt").modified_ns;
    Start();
    int taken = 0;
    files = std::make_unique<KeptFiles>(
        nullptr, KeptFiles::Sources{[this] { return message; }, [this] { return settings; },
                                    [&](const QString &text) {
                                        ++taken;
                                        message = text + u'\n';
                                    },
                                    [this](bool open) { question_open = open; }});
    Listen();
    // The host typed what another program then writes in place, with the
    // same size and time: only the saver, reading the bytes, sees it.
    Type(QStringLiteral("Bob\n"));
    WriteFile("Ticker.txt", "Bob");
    std::filesystem::last_write_time("Ticker.txt", time);
    ASSERT_EQ(StampOf("Ticker.txt").modified_ns, stamped) << "the time put back";
    files->AutoSave();
    // The save's outcome (the file changed under it) arrives while this
    // follow runs: this follow is the one that looks and takes the text.
    EXPECT_EQ(files->FollowMessageFile(), FollowStep::Take);
    // The change the save met is looked at once still, as any other.
    looks.clear();
    ASSERT_TRUE(Followed());
    EXPECT_EQ(taken, 0) << "the editor already holds it";
    EXPECT_FALSE(question_open);
    files->WaitForSaves();
    EXPECT_EQ(ReadFile("Ticker.txt"), "Bob") << "agreed: nothing to write";
}

TEST_F(Keeper, TypingWhileTheQuestionIsOpenIsKeptInARecoveryCopyUntilTheAnswer)
{
    const RecoveryCopy copy(RecoveryFolder(), WorkingFolder());
    for (const bool take : {false, true}) {
        ReplaceFile("Ticker.txt", "Ann");
        Type(QStringLiteral("Ann\n"));
        Start();
        Type(QStringLiteral("Ann, typed\n"));
        ReplaceFile("Ticker.txt", "Bob");
        ASSERT_TRUE(SpinUntil([&] { return question_open; }));
        // The typing before the question, then after it: each kept within
        // about a second, as the automatic save keeps the rest.
        ASSERT_TRUE(SpinUntil([&] { return copy.Read() == QStringLiteral("Ann, typed"); }, 2500));
        Type(QStringLiteral("Ann, typed\nCarol\n"));
        files->Changed();
        ASSERT_TRUE(SpinUntil([&] { return copy.Read() == QStringLiteral("Ann, typed\nCarol"); }, 2500));
        EXPECT_EQ(ReadFile("Ticker.txt"), "Bob") << "never touched while the host chooses";
        take ? files->TakeFileText() : files->KeepEditorText();
        files->WaitForSaves();
        EXPECT_FALSE(copy.Read()) << "cleared once answered";
        EXPECT_FALSE(QFile::exists(copy.Path()));
        EXPECT_EQ(ReadFile("Ticker.txt"), take ? QByteArray("Bob") : OnDisk("Ann, typed\nCarol"));
        files.reset();
    }

    // An end with the question open writes the typing over the change: the
    // copy is no longer needed.
    ReplaceFile("Ticker.txt", "Ann");
    Type(QStringLiteral("Ann\n"));
    Start();
    Type(QStringLiteral("Dave\n"));
    ReplaceFile("Ticker.txt", "Bob");
    ASSERT_TRUE(SpinUntil([&] { return question_open; }));
    ASSERT_TRUE(SpinUntil([&] { return copy.Read().has_value(); }, 2500));
    testing::internal::CaptureStderr();
    EXPECT_TRUE(EndWrite());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadFile("Ticker.txt"), "Dave");
    EXPECT_FALSE(copy.Read());
}

TEST_F(Keeper, TypingKeptWhileAnEarlierRunsIsStillOnOfferReplacesNeither)
{
    const RecoveryCopy copy(RecoveryFolder(), WorkingFolder());
    for (const bool question_first : {false, true}) {
        ReplaceFile("Ticker.txt", "Ann");
        Type(QStringLiteral("Ann\n"));
        ASSERT_FALSE(WriteWholeTextFile(copy.Path(), copy.Bytes(QStringLiteral("Bob, from the last run"))));
        Start();
        ASSERT_EQ(files->EarlierTyping(), QStringLiteral("Bob, from the last run"));
        // The question opens before the host answered the start's offer.
        Type(QStringLiteral("Ann\nCarol\n"));
        ReplaceFile("Ticker.txt", "From the script");
        ASSERT_TRUE(SpinUntil([&] { return question_open; }));
        // Kept at the save the question brings; no look at the copy before
        // the save has ended (on Windows a reader would fail its rename).
        files->AutoSave();
        files->WaitForSaves();
        ASSERT_EQ(copy.Read(), QStringLiteral("Bob, from the last run\n\nAnn\nCarol"));
        // Each answer gives up only its own.
        if (question_first) {
            files->TakeFileText();
            files->WaitForSaves();
            EXPECT_EQ(copy.Read(), QStringLiteral("Bob, from the last run"));
            files->DropEarlierTyping();
        } else {
            files->DropEarlierTyping();
            files->WaitForSaves();
            EXPECT_EQ(copy.Read(), QStringLiteral("Ann\nCarol"));
            files->TakeFileText();
        }
        files->WaitForSaves();
        EXPECT_FALSE(QFile::exists(copy.Path())) << question_first;
        files.reset();
    }
}

TEST_F(Keeper, AWriterThatNeverPausesIsFollowedAboutASecondBehind)
{
    ReplaceFile("Ticker.txt", "Ann");
    Start();
    // Another program rewrites the file every 0.1 s for three seconds.
    std::atomic<int> written = -1;
    std::thread writer([&] {
        for (int i = 0; i < 30; ++i) {
            ReplaceFile("Ticker.txt", "Version " + QByteArray::number(i));
            written = i;
            std::this_thread::sleep_for(100ms);
        }
    });
    // Each version the editor takes, and the latest written then.
    std::vector<std::pair<int, int>> taken;
    int last_taken = -1;
    SpinUntil([&] {
        if (const int now = message.mid(8).trimmed().toInt(); message.startsWith("Version ") && now != last_taken) {
            taken.emplace_back(now, written.load());
            last_taken = now;
        }
        return written == 29;
    }, 20'000);
    writer.join();
    ASSERT_GE(taken.size(), 2u) << "followed while the writer writes, not only once it stops";
    for (const auto &[version, latest] : taken)
        EXPECT_LE(latest - version, 15) << "Version " << version << " taken when " << latest << " was written";
    EXPECT_TRUE(Followed(1500));
    EXPECT_EQ(message, "Version 29\n") << "its last version shortly after it stops";
    EXPECT_EQ(questions, 0);
}

TEST_F(Keeper, AMessageFileThatBecomesReadableAgainIsFollowedWithoutANewWrite)
{
    RefusingPlatform platform;
    ReplaceFile("Ticker.txt", "Ann");
    Start();
    platform.Refuse("Ticker.txt", true);
    ReplaceFile("Ticker.txt", "Bob");
    ASSERT_TRUE(Followed());
    EXPECT_EQ(message, "Ann\n") << "nothing to take while it cannot be read";
    const FileStamp unchanged = StampOf("Ticker.txt");
    platform.Refuse("Ticker.txt", false);
    EXPECT_TRUE(SpinUntil([&] { return message == "Bob\n"; }, 1500)) << "within about a second";
    EXPECT_EQ(StampOf("Ticker.txt"), unchanged) << "no write";
    EXPECT_EQ(questions, 0);
}

}  // namespace
