// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How the program ends, and what another program writes meanwhile.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "configuration/change_bar.h"
#include "configuration/save_notice.h"
#include "keeping/known_file.h"
#include "keeping/recovery_copy.h"
#include "platform/fake_process.h"
#include "platform/fake_windows.h"
#include "store/settings_file.h"
#include "store/whole_file.h"
#include "ticker/ticker_window.h"

#include "program_fixture.h"

namespace {

// On a fake process, which takes what the program would run when the system
// asks it to end.
class OnFakeProcess : public Program {
protected:
    FakeProcess process;
};

// One file that cannot be written must not cost the other. The failure goes to stderr and the exit
// status, since nobody may be there to answer a box.
TEST_F(OnFakeProcess, EndingBySignalWritesBothFilesWithoutABox)
{
    // A folder under the settings file's name makes writing the settings fail.
    ASSERT_TRUE(QDir().mkdir("Ticker.ini"));
    Start();
    gui->ends->EndOnRequest();  // as the event loop's start does
    ASSERT_TRUE(process.end_requested) << "the program asked to hear of the system's requests to end";
    Type("Ann");
    testing::internal::CaptureStderr();
    process.end_requested();
    const std::string complaint = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadFile("Ticker.txt"), "Ann") << "the other file is still written";
    EXPECT_NE(complaint.find(QuotedPath("Ticker.ini").toStdString()), std::string::npos) << complaint;
    EXPECT_EQ(gui->ends->exit_status, 1);
    EXPECT_TRUE(boxes.empty());
    // It ended the event loops; an application loop run to its end lets the
    // tests after this one run theirs again.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

// On a fake window system, which takes what the program would run when the
// display is lost and counts the questions about where a window is.
class OnFakeWindows : public Program {
protected:
    FakeWindows windows;
};

// The exit status is 1 although both files were written, because the run did not end by the host's
// choice.
TEST_F(OnFakeWindows, ALostDisplayWritesTheTypingAndTheSetupChoiceJustMade)
{
    Start();
    ASSERT_TRUE(windows.display_lost) << "the program asked to hear of a lost display";
    Type("Dave");
    gui->setup_button->click();
    // Before any automatic save.
    testing::internal::CaptureStderr();
    windows.display_lost();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "The display was lost; both files were written.\n");
    EXPECT_EQ(ReadFile("Ticker.txt"), "Dave");
    EXPECT_TRUE(ReadFile("Ticker.ini").contains(OnDisk("ticker frame = OFF\n"))) << ReadFile("Ticker.ini").constData();
    EXPECT_EQ(gui->ends->exit_status, 1);
}

// Inserts 18 characters one at a time, so a question asked on each edit would raise the counter by
// at least 18.
TEST_F(OnFakeWindows, TypingAsksTheWindowSystemNothing)
{
    Start();
    // Counted after Start, so questions asked while the window is set up do not matter.
    const int before = windows.inside_asked;
    for (const QChar c : QStringLiteral("Walk-ins: Ann, Bob"))
        gui->te->insertPlainText(c);
    EXPECT_EQ(windows.inside_asked, before);
    // The place still follows the window's own moves.
    gui->root->move(250, 260);
    EXPECT_TRUE(Close());
    EXPECT_TRUE(ReadFile("Ticker.ini").contains(OnDisk("windowpos x = 250\nwindowpos y = 260\n")));
}

// Covers the three ways another program can change the file: replacing it, writing it in place and
// deleting it. The first two reach the editor; a deletion leaves its text alone, and the next save
// brings the file back.
TEST_F(Program, TheEditorFollowsAnotherProgramsChangesOfTheMessageFile)
{
    WriteFile("Ticker.txt", "Ann");
    Start();
    ReplaceFile("Ticker.txt", "Bob\r\nCarol\r\n");
    // The change is noticed while events run, so the test spins until the text arrives. The CR LF
    // line ends show as plain newlines in the editor.
    ASSERT_TRUE(SpinUntil([&] { return gui->te->toPlainText() == "Bob\nCarol\n"; }))
        << gui->te->toPlainText().toStdString();
    // The ticker shows one line: the newline between the names becomes five spaces, and the one at
    // the end is dropped.
    EXPECT_EQ(gui->cw->text_var(), "Bob     Carol") << "as after Apply";

    // Written in place this time, and then deleted: the editor keeps its text.
    WriteFile("Ticker.txt", "Dave");
    ASSERT_TRUE(SpinUntil([&] { return gui->te->toPlainText() == "Dave"; }));
    // The count is taken before the removal, so LookedAgain waits for a look that follows it.
    // Without that wait, unchanged text would prove nothing, as the program might not have looked
    // yet.
    const int before = looks;
    ASSERT_TRUE(QFile::remove("Ticker.txt"));
    ASSERT_TRUE(LookedAgain(before)) << "the removal never looked at";
    EXPECT_EQ(gui->te->toPlainText(), "Dave");
    gui->root->move(300, 300);  // the next save writes the message again
    gui->files->AutoSave();
    // The file is read only after this, as a save may still be under way when AutoSave returns.
    gui->files->WaitForSaves();
    EXPECT_EQ(ReadFile("Ticker.txt"), "Dave");
    EXPECT_TRUE(boxes.empty());
}

// When the look comes, the file holds "Ann" and the editor "Ann and Bob". A check that compared
// the file with the editor's present text would take the program's own save for a foreign change.
TEST_F(Program, ItsOwnSavesAreNotTakenForAnotherProgramsChanges)
{
    Start();
    Type("Ann");
    gui->files->AutoSave();
    gui->files->WaitForSaves();
    const int before = looks;
    Type("Ann and Bob");  // typing on while the file's change is looked at
    ASSERT_TRUE(LookedAgain(before)) << "the save never looked at";
    EXPECT_FALSE(gui->change_bar->isVisible()) << "its own save taken for another program's";
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(gui->te->toPlainText(), "Ann and Bob");
}

// Runs once for each answer. Until one is clicked, typing goes on in the editor and automatic
// saves leave the file as the other program wrote it.
TEST_F(Program, AChangeOverUnsavedTypingIsAskedAboutInABarThatTypingCannotAnswer)
{
    for (const bool take : {false, true}) {
        WriteFile("Ticker.txt", "Ann");
        Start();
        // The window has to be active and the editor focused first, or the later check that the
        // focus stayed would say nothing.
        gui->root->activateWindow();
        gui->te->setFocus();
        Type("Ann, typed");
        ReplaceFile("Ticker.txt", "From the script");
        ASSERT_TRUE(SpinUntil([&] { return gui->change_bar->isVisible(); }));
        EXPECT_TRUE(gui->te->hasFocus()) << "the keyboard stays with the editor";
        EXPECT_FALSE(gui->change_bar->take_button->focusPolicy() & Qt::ClickFocus);
        // Typing goes on while the bar is open, so keeping has to give the text as it stands at
        // the click, "Ann, typed and more", and not as it was when the bar appeared.
        gui->te->moveCursor(QTextCursor::End);
        gui->te->insertPlainText(" and more");
        gui->files->AutoSave();
        gui->files->WaitForSaves();
        EXPECT_EQ(ReadFile("Ticker.txt"), "From the script") << "nothing written over it while the host chooses";

        (take ? gui->change_bar->take_button : gui->change_bar->keep_button)->click();
        EXPECT_FALSE(gui->change_bar->isVisible());
        const QByteArray kept = take ? "From the script" : "Ann, typed and more";
        // EditorFullText ends with a newline that the file does not get, hence the one added here.
        EXPECT_EQ(EditorFullText(gui->te), QString(kept) + "\n");
        if (take) {
            EXPECT_EQ(gui->cw->text_var(), "From the script") << "as after Apply";
        }
        // The test calls no save after the click, so after keeping, the answer itself has to lead
        // to the write. After taking, the file holds the text already.
        EXPECT_TRUE(SpinUntil([&] { return ReadFile("Ticker.txt") == kept; })) << ReadFile("Ticker.txt").toStdString();
        EXPECT_TRUE(Close());
        EXPECT_EQ(ReadFile("Ticker.txt"), kept);
        EXPECT_TRUE(boxes.empty());
    }
}

// Cancel leaves the window open and the file alone, Save writes the typing over the other
// program's text, and Discard closes and leaves that text.
TEST_F(Program, ClosingWithTheQuestionOpenLetsTheHostChooseWhatIsWritten)
{
    struct Case {
        QMessageBox::StandardButton answer;
        bool closed;
        QByteArray file;
    };
    for (const Case &c : {Case{QMessageBox::Cancel, false, "From the script"}, Case{QMessageBox::Save, true, "Ann, typed"},
                          Case{QMessageBox::Discard, true, "From the script"}}) {
        WriteFile("Ticker.txt", "Ann");
        Start();
        Type("Ann, typed");
        ReplaceFile("Ticker.txt", "From the script");
        ASSERT_TRUE(SpinUntil([&] { return gui->change_bar->isVisible(); }));
        boxes.clear();
        // Set before Close, because the box is answered while Close runs.
        answer = c.answer;
        EXPECT_EQ(Close(), c.closed);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "Ticker.txt changed");
        EXPECT_EQ(ReadFile("Ticker.txt"), c.file);
        if (!c.closed) {
            EXPECT_TRUE(gui->change_bar->isVisible()) << "still asking";
        }
        // After Cancel the program is still running, so this is what ends that round before the
        // next one starts.
        gui.reset();
    }
}

// Both ends are tried because only a close can ask the host something; a signal's end has to
// decide alone.
enum class End { Close, Signal };

// Ends the run as the host's close or a signal does.
void EndBy(End end, ZozedizUdediz &gui)
{
    if (end == End::Close) {
        gui.root->close();
        // No event loop runs here, so deletions posted by the close are carried out by hand before
        // the test goes on.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return;
    }
    // What this end writes to stderr is caught and dropped; the callers judge by the files, boxes
    // and exit status.
    testing::internal::CaptureStderr();
    gui.ends->EndWithoutBox();
    testing::internal::GetCapturedStderr();
    // The end left the event loops; one run to its end lets the next run.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

TEST_F(Program, AnotherProgramsFileStaysByteForByteUntilTheHostTypes)
{
    // Writing these back from the editor's text could change their bytes: \xeb is one byte in
    // Windows-1252 but two, C3 AB, in UTF-8. Some literals are split because a hex escape takes in
    // every hex digit that follows, and the B of Bob or the A of Ann is one.
    const QByteArray stored[] = {
        "Bob\r\nCarol\r\n\r\n",              // CR LF, and a blank line at the end
        "Zo\xeb sings",                       // Windows-1252
        "Ann\rBob",                           // a lone CR
        "Ann\r\r\nBob",
        "Ann\xe2\x80\xa8" "Bob",              // U+2028
        "Ann\xe2\x80\xa9" "Bob",              // U+2029
        "\xef\xbb\xbf\xef\xbb\xbf" "Ann",     // U+FEFF after the byte-order mark
        "Ann\nBob",                           // the program's own form
    };
    // On a whole second, which every system puts back exactly: under wine a
    // time with a fraction came back different.
    const auto old_time = std::chrono::floor<std::chrono::seconds>(std::filesystem::file_time_type::clock::now()
                                                                   - std::chrono::hours(24 * 400));
    for (const QByteArray &file : stored) {
        for (const End end : {End::Close, End::Signal}) {
            const std::string what = file.toHex().toStdString() + (end == End::Close ? " close" : " signal");
            WriteFile("Ticker.txt", file);
            // A time 400 days back shows a rewrite even when the bytes come out the same. It is
            // set before Start, so the program sees the file with this time from the beginning.
            std::filesystem::last_write_time("Ticker.txt", old_time);
            Start();
            // The start's look at the file again, now rather than once the
            // file has been still; its automatic save.
            gui->files->FollowMessageFile();
            gui->files->AutoSave();
            gui->files->WaitForSaves();
            EXPECT_EQ(ReadFile("Ticker.txt"), file) << what;
            EXPECT_EQ(std::filesystem::last_write_time("Ticker.txt"), old_time) << what << ": not written again";

            // Another write of the other program's: followed, nothing asked.
            const QByteArray again = file + "!";
            // The added "!" is how the test can tell that the editor has followed this second
            // write.
            ReplaceFile("Ticker.txt", again);
            std::filesystem::last_write_time("Ticker.txt", old_time);
            EXPECT_TRUE(SpinUntil([&] { return gui->te->toPlainText().endsWith(u'!'); })) << what;
            // isVisibleTo asks whether the bar would show with the window, so a window that is
            // itself not on screen cannot hide a wrong answer.
            EXPECT_FALSE(gui->change_bar->isVisibleTo(gui->root)) << what << ": nobody typed";
            gui->files->AutoSave();
            gui->files->WaitForSaves();
            EndBy(end, *gui);
            EXPECT_EQ(ReadFile("Ticker.txt"), again) << what;
            EXPECT_EQ(std::filesystem::last_write_time("Ticker.txt"), old_time) << what << ": not written again";
            EXPECT_TRUE(boxes.empty()) << what;
            gui.reset();
        }
    }
}

TEST_F(Program, AFileThatWasNotReadIsNeverWrittenOver)
{
    // One above the limit, the smallest size that is refused.
    const int over = int(largest_message) + 1;
    // The byte-order mark for little-endian UTF-16, then two bytes for each character. The length
    // is given because "x\0" would otherwise end at its zero byte.
    QByteArray utf16 = "\xff\xfe";
    for (int i = 0; i < over; ++i)
        utf16 += QByteArray("x\0", 2);
    const QByteArray stored[] = {
        QByteArray(over, 'x'),
        utf16,
        QByteArray(over, '\xe9'),                // Windows-1252, under 1.5 MB
        QByteArray(int(largest_file) + 1, 'x'),  // too large to read at all
    };
    for (const QByteArray &file : stored) {
        for (const bool typed : {false, true}) {
            for (const End end : {End::Close, End::Signal}) {
                const std::string what = file.left(4).toHex().toStdString() + " " + std::to_string(file.size())
                                       + (typed ? " typed" : "") + (end == End::Close ? " close" : " signal");
                WriteFile("Ticker.txt", file);
                boxes.clear();
                Start();
                // The welcome text shows that the file's content was not loaded.
                EXPECT_EQ(gui->te->toPlainText(), QString(welcome_file) + "\n") << what;
                if (typed) {
                    Type("Ann");
                    testing::internal::CaptureStderr();
                    gui->files->AutoSave();
                    gui->files->WaitForSaves();
                    testing::internal::GetCapturedStderr();
                    EXPECT_TRUE(gui->save_notice->label->text().startsWith("Not saved: not read")) << what;
                    EXPECT_EQ(ReadFile("Ticker.txt"), file) << what;
                }
                answer = QMessageBox::Discard;
                EndBy(end, *gui);
                // Compared as a bool, so that a failure does not print a file of this size.
                EXPECT_TRUE(ReadFile("Ticker.txt") == file) << what;
                // Asked about only when there is typing to give up.
                EXPECT_EQ(boxes.size(), typed && end == End::Close ? 1u : 0u) << what;
                if (end == End::Signal) {
                    // Typing that could not go into the file makes the end a failure; without
                    // typing nothing is lost and the status is 0.
                    EXPECT_EQ(gui->ends->exit_status, typed ? 1 : 0) << what;
                }
                EXPECT_TRUE(QFileInfo::exists("Ticker.ini")) << what << ": the settings are still saved";
                gui.reset();
                // Removed so that the next run's check for the settings file cannot be met by this
                // one.
                QFile::remove("Ticker.ini");
            }
        }
    }
}

TEST_F(Program, TypingKeptByAnEarlierRunIsOfferedBackAtTheStart)
{
    // Built from the same two folders as the program's own copy, so both mean the same file.
    const RecoveryCopy copy(RecoveryFolder(), WorkingFolder());
    WriteFile("Ticker.txt", "Bob");
    Start();
    EXPECT_FALSE(gui->recovery_bar->isVisibleTo(gui->root)) << "nothing kept, nothing offered";
    gui.reset();
    for (const bool take : {false, true}) {
        // Puts the copy in place as an earlier run would leave it. The result is false when the
        // write succeeded.
        ASSERT_FALSE(WriteWholeTextFile(copy.Path(), copy.Bytes(QStringLiteral("Ann, typed\nCarol"))));
        Start();
        ASSERT_TRUE(gui->recovery_bar->isVisibleTo(gui->root));
        EXPECT_EQ(gui->te->toPlainText(), "Bob") << "until the host answers";
        (take ? gui->recovery_bar->take_button : gui->recovery_bar->keep_button)->click();
        EXPECT_FALSE(gui->recovery_bar->isVisibleTo(gui->root));
        gui->files->AutoSave();
        gui->files->WaitForSaves();
        // Either answer settles it: a copy left behind would be offered again at the next start.
        EXPECT_FALSE(QFile::exists(copy.Path())) << "cleared once answered";
        EXPECT_EQ(gui->te->toPlainText(), take ? "Ann, typed\nCarol" : "Bob");
        // Declining leaves the stored "Bob" as it was, without a newline added at the end.
        EXPECT_EQ(ReadFile("Ticker.txt"), take ? OnDisk("Ann, typed\nCarol") : QByteArray("Bob"));
        gui.reset();
        WriteFile("Ticker.txt", "Bob");
    }
}

// Unlike in the test before, the message file can never take the typing here. The recovery copy is
// then the only place that holds it, and it has to outlast both the crash and the answer at the
// next start.
TEST_F(Program, TypingOverAFileThatWasNotReadIsKeptForTheNextStart)
{
    const RecoveryCopy copy(RecoveryFolder(), WorkingFolder());
    const QByteArray list(int(largest_message) + 1, 'x');
    WriteFile("Ticker.txt", list);
    Start();
    Type("Ann, a walk-in");
    testing::internal::CaptureStderr();
    gui->files->AutoSave();
    gui->files->WaitForSaves();
    testing::internal::GetCapturedStderr();
    // Read from disk through the test's own object, so this shows the typing was stored before the
    // crash.
    EXPECT_EQ(copy.Read(), QStringLiteral("Ann, a walk-in"));
    // A crash: no end writes anything.
    gui.reset();
    EXPECT_TRUE(ReadFile("Ticker.txt") == list);

    Start();
    ASSERT_TRUE(gui->recovery_bar->isVisibleTo(gui->root));
    gui->recovery_bar->take_button->click();
    EXPECT_EQ(gui->te->toPlainText(), "Ann, a walk-in");
    testing::internal::CaptureStderr();
    gui->files->AutoSave();
    gui->files->WaitForSaves();
    testing::internal::GetCapturedStderr();
    // Taking the text back does not clear the copy this time: the save fails again, and clearing
    // it would lose the typing at the next crash.
    EXPECT_EQ(copy.Read(), QStringLiteral("Ann, a walk-in")) << "the file still cannot take it";
    EXPECT_TRUE(ReadFile("Ticker.txt") == list);
}

}  // namespace
