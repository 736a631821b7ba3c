// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSaveFile>
#include <QTimer>
#include <algorithm>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QPlainTextEdit>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>

#include "configuration/apply_note.h"
#include "configuration/change_bar.h"
#include "configuration/list_line.h"
#include "keeping/openkj_list.h"
#include "openkj_fixture.h"
#include "configuration/message_boxes.h"
#include "configuration/save_notice.h"
#include "platform/fake_process.h"
#include "platform/fake_windows.h"
#include "configuration/strip_controls.h"
#include "folder_helpers.h"
#include "keeping/recovery_copy.h"
#include "store/whole_file.h"
#include "app/zozediz_udediz.h"
#include "keeping/known_file.h"
#include "store/settings_file.h"
#include "ticker/text_prep.h"
#include "ticker/ticker_window.h"

namespace {

// Runs the program's start-up, without its event loop, in a scratch working
// directory, and answers its boxes.
class Program : public InScratchFolder {
protected:
    void TearDown() override
    {
        gui.reset();
        InScratchFolder::TearDown();
    }

    void Start()
    {
        gui = std::make_unique<ZozedizUdediz>(1, ZozedizUdediz::StartOnly{});
        gui->files->OnLooked([this](const Sighting &, bool) { ++looks; });
    }
    // Until "Ticker.txt" has been looked at again, after the `before`th look.
    bool LookedAgain(int before) { return SpinUntil([&] { return looks > before; }); }
    void Type(const QString &text) { gui->te->setPlainText(text); }
    // Closes the configuration window as its close button would.
    bool Close()
    {
        gui->root->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return gui->root.isNull();
    }

    std::unique_ptr<ZozedizUdediz> gui;
    int looks = 0;  // at "Ticker.txt", since the start
};

class App : public Program {
protected:
    void SetUp() override
    {
        Program::SetUp();
        Start();
    }
};

TEST_F(App, BuildsBothWindowsFromTheDefaults)
{
    EXPECT_EQ(gui->root->windowTitle(), "Video Ticker Configuration");
    EXPECT_EQ(gui->root->size(), QSize(550, 350));
    EXPECT_EQ(gui->root->minimumSize(), gui->root->maximumSize());
    EXPECT_EQ(gui->root->pos(), QPoint(100, 100));
    EXPECT_EQ(gui->cw->size(), QSize(400, 40));
    EXPECT_EQ(gui->cw->pos(), QPoint(10, 10));
    EXPECT_EQ(gui->cw->canvas->size(), QSize(400, 40));
    EXPECT_EQ(gui->cw->font_size, 24);
    EXPECT_TRUE(gui->cw->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(gui->cw->windowFlags() & Qt::BypassWindowManagerHint);
    EXPECT_EQ(gui->tf, "ON");
    // The ticker goes with the configuration window; on Windows without
    // being owned by it, which would hide it with that window.
#if defined(Q_OS_WIN)
    EXPECT_EQ(gui->cw->parentWidget(), nullptr);
#else
    EXPECT_EQ(gui->cw->parentWidget(), gui->root.data());
#endif
}

TEST_F(App, KeepsBothButtonsInsideTheWindow)
{
    // Left to right as the host reads them, each wholly inside.
    const std::vector<const QPushButton *> row = {gui->setup_button, gui->strip_controls->pause_button,
                                                  gui->strip_controls->hide_button, gui->apply_button};
    for (size_t i = 0; i < row.size(); ++i) {
        const QRect in_root(row[i]->mapTo(gui->root, QPoint(0, 0)), row[i]->size());
        EXPECT_TRUE(gui->root->rect().contains(in_root)) << row[i]->text().toStdString();
        EXPECT_TRUE(row[i]->isVisible());
        if (i > 0) {
            EXPECT_LT(row[i - 1]->mapTo(gui->root, QPoint(0, 0)).x() + row[i - 1]->width(),
                      row[i]->mapTo(gui->root, QPoint(0, 0)).x());
        }
    }
}

TEST_F(App, SetupFlipsTheFlagAndSaysWhatItSet)
{
    const QString off = "Ticker frame turned\nOFF restart program.";
    const QString on = "Ticker frame turned ON\nrestart program,then\ndrag and resize ticker.";

    gui->setup_button->click();
    EXPECT_EQ(gui->tf, "OFF");
    gui->setup_button->click();
    EXPECT_EQ(gui->tf, "ON");
    // Anything but exactly "ON" turns it on.
    gui->tf = "off";
    gui->Setup();
    EXPECT_EQ(gui->tf, "ON");

    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, off);
    EXPECT_EQ(boxes[1].text, on);
    EXPECT_EQ(boxes[2].text, on);
    for (const BoxRequest &box : boxes) {
        EXPECT_EQ(box.title, "Setup");
        EXPECT_EQ(box.icon, QMessageBox::Information);
        EXPECT_EQ(box.buttons, QMessageBox::Ok);
    }
    // The running ticker keeps its frame until the next start.
    EXPECT_FALSE(gui->cw->windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(App, ApplyHandsTheCleanedTextToTheTickerOnly)
{
    Type("Welcome\nSingers:\n\n");
    gui->apply_button->click();
    EXPECT_EQ(gui->cw->text_var(), "Welcome     Singers:");
    EXPECT_EQ(gui->te->toPlainText(), "Welcome\nSingers:\n\n");
    Type("Tab:\tafter");  // from another program's file
    gui->Apply();
    EXPECT_EQ(gui->cw->text_var(), "Tab: after") << "a blank on the ticker, not nothing";
    Type("");
    gui->Apply();
    EXPECT_EQ(gui->cw->text_var(), "     ");
    // The first pass still shows the banner.
    EXPECT_TRUE(gui->cw->Item().Text().Line().contains("Vesmar's Karaoke Ticker"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(App, EditorTextKeepsWhatTheHostTyped)
{
    Type(QString::fromUtf16(u"Zo\u00eb\u00a0Smith\nBj\u00f6rk \u263a"));
    EXPECT_EQ(EditorFullText(gui->te), QString::fromUtf16(u"Zo\u00eb\u00a0Smith\nBj\u00f6rk \u263a\n"));
    EXPECT_EQ(EditorFullText(gui->te).count(u'\n'), 2);

    Type("");
    EXPECT_EQ(EditorFullText(gui->te), "\n");
}

TEST_F(App, EditorTakesPastedRichTextAsPlainText)
{
    auto *mime = new QMimeData;
    mime->setHtml("<b>Bold</b> <img src=x>singer");
    mime->setText("Bold singer");
    QGuiApplication::clipboard()->setMimeData(mime);
    Type("");
    gui->te->paste();
    EXPECT_EQ(EditorFullText(gui->te), "Bold singer\n");
}

TEST_F(App, TheTickerRefusesToCloseButClosingTheConfigurationWindowEndsAll)
{
    QPointer<TickerWindow> ticker = gui->cw.data();
    QCloseEvent close;
    QCoreApplication::sendEvent(ticker, &close);
    EXPECT_FALSE(close.isAccepted());
    EXPECT_TRUE(ticker->isVisible());

    EXPECT_TRUE(Close());
    EXPECT_TRUE(ticker.isNull());
}

const QByteArray welcome_file =
    "Welcome To The Karaoke Held Here Every Day At This Time.\n"
    "If you fancy singing please fill in a karaoke slip and give it to me at the DJ box.\n"
    "One song request per person at a time please.\n"
    "Singers are as follows:";

TEST_F(Program, FirstRunStartsWithTheWelcomeLinesAndSavesThemAtClose)
{
    Start();
    EXPECT_EQ(gui->te->toPlainText(), QString(welcome_file) + "\n");
    EXPECT_TRUE(Close());
    EXPECT_EQ(ReadFile("Ticker.txt"), OnDisk(welcome_file));
    EXPECT_TRUE(boxes.empty());
}

struct Message {
    QByteArray stored;
    QString edited;  // typed before closing; null keeps what was loaded
    QByteArray saved;
};

class MessageRoundTrip : public Program, public ::testing::WithParamInterface<Message> {};

TEST_P(MessageRoundTrip, SavesTheEditorTextAtCloseWithoutTrailingLineEnds)
{
    const Message &m = GetParam();
    WriteFile("Ticker.txt", m.stored);
    Start();
    if (!m.edited.isNull())
        Type(m.edited);  // and no Apply
    EXPECT_TRUE(Close());
    // Nothing typed: the file stays as it was written.
    EXPECT_EQ(ReadFile("Ticker.txt"), m.saved.isNull() ? m.stored : OnDisk(m.saved));
}

INSTANTIATE_TEST_SUITE_P(
    Files, MessageRoundTrip,
    ::testing::Values(
        // An empty file is no failure: the editor starts empty.
        Message{"", {}, {}},
        Message{"\n\nA\n\nB\n\n\n", {}, {}},
        Message{"\n\nA\n\nB\n\n\n", "\n\nA\n\nB!\n\n\n", "\n\nA\n\nB!"},
        Message{"A\r\nB\r\n", {}, {}},
        Message{"A\r\nB\r\n", "A\nB\nC\n", "A\nB\nC"},
        Message{"Zo\xeb sings", {}, {}},
        Message{"Zo\xeb sings", "Zo\u00eb sings!", "Zo\xc3\xab sings!"},
        Message{"old", "Next up:\nAnn\n", "Next up:\nAnn"},
        // Nothing but line ends is what the editor shows, and the file
        // holds it, an empty file too.
        Message{"old", "\n\n", "\n\n"},
        Message{"", "\n\n", "\n\n"}));

TEST_F(Program, AnUnreadableMessageFileGivesTheWelcomeLinesAndIsNotOverwritten)
{
    ASSERT_TRUE(QDir().mkdir("Ticker.txt"));
    Start();
    EXPECT_EQ(gui->te->toPlainText(), QString(welcome_file) + "\n");
    EXPECT_TRUE(boxes.empty());

    // Keep running: the host can move the folder away and close again.
    answer = QMessageBox::Cancel;
    EXPECT_FALSE(Close());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(boxes[0].text.contains(QuotedPath("Ticker.txt"))) << boxes[0].text.toStdString();
    EXPECT_TRUE(boxes[0].buttons & QMessageBox::Discard);
    EXPECT_TRUE(gui->cw->isVisible());
    EXPECT_FALSE(QFileInfo::exists("Ticker.ini"));

    ASSERT_TRUE(QDir().rmdir("Ticker.txt"));
    EXPECT_TRUE(Close());
    EXPECT_EQ(ReadFile("Ticker.txt"), OnDisk(welcome_file));
}

TEST_F(Program, WhatTheStartCouldNotDoIsSaidAboveTheEditorForTheRun)
{
    gui = std::make_unique<ZozedizUdediz>(1, ZozedizUdediz::StartOnly{}, QStringLiteral("The lock is elsewhere."));
    EXPECT_FALSE(gui->start_notice->isHidden());
    EXPECT_EQ(gui->start_notice->label->text(), "The lock is elsewhere.");
    EXPECT_EQ(gui->start_notice->accessibleName(), "The lock is elsewhere.");
    // The save notice is another line: a save's news leaves it.
    gui->save_notice->Say("Not saved: the disk is full.");
    gui->save_notice->Say({});
    EXPECT_FALSE(gui->start_notice->isHidden());
    gui.reset();

    Start();
    EXPECT_TRUE(gui->start_notice->isHidden()) << "no notice, no line";
}

TEST_F(Program, TheHostMayCloseWithoutSavingAMessageThatCannotBeSaved)
{
    ASSERT_TRUE(QDir().mkdir("Ticker.txt"));
    Start();
    answer = QMessageBox::Discard;
    EXPECT_TRUE(Close());
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(QFileInfo("Ticker.txt").isDir());
}

TEST_F(Program, BuildsTheWindowsFromTheStoredSettingsAndStoresThemAgainUnchanged)
{
    const QByteArray stored = "[Settings]\n"
                              "windowpos x = -30\n"
                              "windowpos y = 40\n"
                              "tickerpos x = 5\n"
                              "tickerpos y = -7\n"
                              "ticker width = 300\n"
                              "ticker height = 45\n"
                              "ticker frame = OFF\n"
                              "\n";
    WriteFile("Ticker.ini", stored);
    Start();
    EXPECT_EQ(gui->root->pos(), QPoint(-30, 40));
    EXPECT_EQ(gui->cw->pos(), QPoint(5, -7));
    EXPECT_EQ(gui->cw->size(), QSize(300, 45));
    EXPECT_EQ(gui->cw->font_size, 24);
    EXPECT_TRUE(gui->cw->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(Close());
    EXPECT_EQ(ReadFile("Ticker.ini"), OnDisk(stored));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Program, StoresTheWindowsAsTheyAreAtCloseAndTheFlagAsSetupLeftIt)
{
    WriteFile("Ticker.ini", "[Settings]\nticker frame = off\n");
    Start();
    EXPECT_FALSE(gui->cw->windowFlags() & Qt::FramelessWindowHint);  // only "OFF" removes it
    gui->root->move(250, 260);
    gui->cw->move(20, 30);
    gui->cw->resize(640, 80);
    gui->Setup();
    EXPECT_TRUE(Close());
    EXPECT_EQ(ReadFile("Ticker.ini"), OnDisk("[Settings]\n"
                                             "windowpos x = 250\n"
                                             "windowpos y = 260\n"
                                             "tickerpos x = 20\n"
                                             "tickerpos y = 30\n"
                                             "ticker width = 640\n"
                                             "ticker height = 80\n"
                                             "ticker frame = ON\n"
                                             "\n"));
    // The new size reaches the canvas at the next start.
    Start();
    EXPECT_EQ(gui->cw->canvas->size(), QSize(640, 80));
    EXPECT_EQ(gui->cw->font_size, 48);
}

TEST_F(Program, AFailedSettingsSaveIsReportedAfterTheMessageWasSaved)
{
    ASSERT_TRUE(QDir().mkdir("Ticker.ini"));
    Start();
    Type("Ann\nBob");
    answer = QMessageBox::Cancel;
    EXPECT_FALSE(Close());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains(QuotedPath("Ticker.ini"))) << boxes[0].text.toStdString();
    EXPECT_EQ(ReadFile("Ticker.txt"), OnDisk("Ann\nBob"));

    answer = QMessageBox::Discard;
    EXPECT_TRUE(Close());
    EXPECT_TRUE(QFileInfo("Ticker.ini").isDir());
}

TEST_F(Program, SavesOnlyWhatChangedAndStartingWritesNothing)
{
    WriteFile("Ticker.txt", "A\r\nB\r\n");  // another program's line ends
    Start();
    gui->root->move(100, 100);  // where it already is
    gui->files->AutoSave();
    gui->files->WaitForSaves();
    EXPECT_EQ(ReadFile("Ticker.txt"), "A\r\nB\r\n") << "no change, no write";
    EXPECT_FALSE(QFileInfo::exists("Ticker.ini"));

    gui->root->move(250, 260);
    gui->files->AutoSave();
    gui->files->WaitForSaves();
    EXPECT_EQ(ReadFile("Ticker.txt"), "A\r\nB\r\n") << "only the settings changed";
    EXPECT_TRUE(ReadFile("Ticker.ini").startsWith(OnDisk("[Settings]\nwindowpos x = 250\nwindowpos y = 260\n")));

    Type("Ann\nBob\n");
    gui->files->AutoSave();
    gui->files->WaitForSaves();
    EXPECT_EQ(ReadFile("Ticker.txt"), OnDisk("Ann\nBob"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Program, AFailedAutomaticSaveShowsNoBoxKeepsTheSettingsBackAndIsTriedAgain)
{
    ASSERT_TRUE(QDir().mkdir("Ticker.txt"));
    Start();
    gui->root->show();
    gui->te->setFocus();
    Type("Ann");
    gui->root->move(250, 260);
    // Why the editor shows the welcome lines, before the host types.
    EXPECT_TRUE(gui->save_notice->isVisible());
    EXPECT_EQ(gui->save_notice->label->text(),
              "Not read: not a regular file (" + QDir::toNativeSeparators(QDir::current().absoluteFilePath("Ticker.txt"))
                  + "). The editor shows the welcome lines instead.");
    testing::internal::CaptureStderr();
    gui->files->AutoSave();
    gui->files->WaitForSaves();
    const std::string complaint = testing::internal::GetCapturedStderr();
    EXPECT_NE(complaint.find(QuotedPath("Ticker.txt").toStdString()), std::string::npos) << complaint;
    EXPECT_EQ(std::count(complaint.begin(), complaint.end(), '\n'), 1) << complaint;
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(QFileInfo::exists("Ticker.ini")) << "as at close: no settings without the message";
    // In the window too, for a host who never sees standard error; the
    // typing goes on in the editor.
    EXPECT_TRUE(gui->save_notice->isVisible());
    EXPECT_TRUE(gui->save_notice->label->text().startsWith("Not saved: not a regular file"))
        << gui->save_notice->label->text().toStdString();
    EXPECT_EQ(gui->root->focusWidget(), gui->te);

    // Tried again with no new change, and the notice goes once it works.
    ASSERT_TRUE(QDir().rmdir("Ticker.txt"));
    EXPECT_TRUE(SpinUntil([] { return QFileInfo::exists("Ticker.ini"); }, 5000));
    gui->files->WaitForSaves();
    EXPECT_EQ(ReadFile("Ticker.txt"), "Ann");
    EXPECT_TRUE(ReadFile("Ticker.ini").startsWith(OnDisk("[Settings]\nwindowpos x = 250\n")));
    EXPECT_FALSE(gui->save_notice->isVisible());
}

// On a fake process, which takes what the program would run when the system
// asks it to end.
class OnFakeProcess : public Program {
protected:
    FakeProcess process;
};

TEST_F(OnFakeProcess, EndingBySignalWritesBothFilesWithoutABox)
{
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

TEST_F(OnFakeWindows, TypingAsksTheWindowSystemNothing)
{
    Start();
    const int before = windows.inside_asked;
    for (const QChar c : QStringLiteral("Walk-ins: Ann, Bob"))
        gui->te->insertPlainText(c);
    EXPECT_EQ(windows.inside_asked, before);
    // The place still follows the window's own moves.
    gui->root->move(250, 260);
    EXPECT_TRUE(Close());
    EXPECT_TRUE(ReadFile("Ticker.ini").contains(OnDisk("windowpos x = 250\nwindowpos y = 260\n")));
}

TEST_F(Program, TheEditorFollowsAnotherProgramsChangesOfTheMessageFile)
{
    WriteFile("Ticker.txt", "Ann");
    Start();
    ReplaceFile("Ticker.txt", "Bob\r\nCarol\r\n");
    ASSERT_TRUE(SpinUntil([&] { return gui->te->toPlainText() == "Bob\nCarol\n"; }))
        << gui->te->toPlainText().toStdString();
    EXPECT_EQ(gui->cw->text_var(), "Bob     Carol") << "as after Apply";

    // Written in place this time, and then deleted: the editor keeps its text.
    WriteFile("Ticker.txt", "Dave");
    ASSERT_TRUE(SpinUntil([&] { return gui->te->toPlainText() == "Dave"; }));
    const int before = looks;
    ASSERT_TRUE(QFile::remove("Ticker.txt"));
    ASSERT_TRUE(LookedAgain(before)) << "the removal never looked at";
    EXPECT_EQ(gui->te->toPlainText(), "Dave");
    gui->root->move(300, 300);  // the next save writes the message again
    gui->files->AutoSave();
    gui->files->WaitForSaves();
    EXPECT_EQ(ReadFile("Ticker.txt"), "Dave");
    EXPECT_TRUE(boxes.empty());
}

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

TEST_F(Program, AChangeOverUnsavedTypingIsAskedAboutInABarThatTypingCannotAnswer)
{
    for (const bool take : {false, true}) {
        WriteFile("Ticker.txt", "Ann");
        Start();
        gui->root->activateWindow();
        gui->te->setFocus();
        Type("Ann, typed");
        ReplaceFile("Ticker.txt", "From the script");
        ASSERT_TRUE(SpinUntil([&] { return gui->change_bar->isVisible(); }));
        EXPECT_TRUE(gui->te->hasFocus()) << "the keyboard stays with the editor";
        EXPECT_FALSE(gui->change_bar->take_button->focusPolicy() & Qt::ClickFocus);
        gui->te->moveCursor(QTextCursor::End);
        gui->te->insertPlainText(" and more");
        gui->files->AutoSave();
        gui->files->WaitForSaves();
        EXPECT_EQ(ReadFile("Ticker.txt"), "From the script") << "nothing written over it while the host chooses";

        (take ? gui->change_bar->take_button : gui->change_bar->keep_button)->click();
        EXPECT_FALSE(gui->change_bar->isVisible());
        const QByteArray kept = take ? "From the script" : "Ann, typed and more";
        EXPECT_EQ(EditorFullText(gui->te), QString(kept) + "\n");
        if (take) {
            EXPECT_EQ(gui->cw->text_var(), "From the script") << "as after Apply";
        }
        EXPECT_TRUE(SpinUntil([&] { return ReadFile("Ticker.txt") == kept; })) << ReadFile("Ticker.txt").toStdString();
        EXPECT_TRUE(Close());
        EXPECT_EQ(ReadFile("Ticker.txt"), kept);
        EXPECT_TRUE(boxes.empty());
    }
}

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
        answer = c.answer;
        EXPECT_EQ(Close(), c.closed);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "Ticker.txt changed");
        EXPECT_EQ(ReadFile("Ticker.txt"), c.file);
        if (!c.closed) {
            EXPECT_TRUE(gui->change_bar->isVisible()) << "still asking";
        }
        gui.reset();
    }
}

TEST_F(Program, TheFollowedListComesAfterTheHostsTextAndNothingWritesIt)
{
    // Every end: the close, a signal, a lost display.
    for (const int end : {0, 1, 2}) {
        ASSERT_TRUE(QDir().mkpath("lists"));
        TickerSettings settings;
        settings.list_file = QStringLiteral("lists/rotation.txt");
        WriteFile("Ticker.ini", EncodeSettings(settings));
        WriteFile("lists/rotation.txt", "Now: Ann \xe2\x80\xa2 Now: Ann \xe2\x80\xa2 ");
        WriteFile("Ticker.txt", "Welcome");
        Start();
        EXPECT_EQ(gui->cw->text_var(), "Welcome     Now: Ann");
        EXPECT_EQ(gui->list_line->state->accessibleName(),
                  "List (followed): " + QDir::toNativeSeparators(QFileInfo("lists/rotation.txt").absoluteFilePath()));
        EXPECT_FALSE(gui->apply_note->isVisible()) << "nothing to say at the start";

        // The host types, another program changes the message: the bar asks,
        // and the list still reaches the ticker.
        Type("Welcome, typed");
        ReplaceFile("Ticker.txt", "From the script");
        ASSERT_TRUE(SpinUntil([&] { return gui->change_bar->isVisible(); }));
        ReplaceFile("lists/rotation.txt", "Now: Bob");
        const FileStamp written = StampOf("lists/rotation.txt");
        ASSERT_TRUE(SpinUntil([&] { return gui->cw->text_var() == "Welcome     Now: Bob"; }))
            << gui->cw->text_var().toStdString();
        EXPECT_TRUE(gui->apply_note->text().startsWith("List changed: on the ticker in about "))
            << gui->apply_note->text().toStdString();
        EXPECT_EQ(gui->te->toPlainText(), "Welcome, typed") << "the list never reaches the editor";
        EXPECT_TRUE(gui->change_bar->isVisible());
        gui->change_bar->keep_button->click();
        switch (end) {
        case 0:
            EXPECT_TRUE(Close());
            break;
        case 1:
            gui->ends->EndWithoutBox();
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
            QCoreApplication::exec();
            break;
        case 2:
            testing::internal::CaptureStderr();
            gui->ends->EndWithoutDisplay();
            testing::internal::GetCapturedStderr();
            break;
        }
        EXPECT_EQ(ReadFile("Ticker.txt"), "Welcome, typed") << end;
        EXPECT_EQ(ReadFile("lists/rotation.txt"), "Now: Bob") << end;
        EXPECT_EQ(StampOf("lists/rotation.txt"), written) << end;
        EXPECT_EQ(LoadSettings().list_file, "lists/rotation.txt") << end;
        gui.reset();
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Program, ChoosingAListAddsOneLineToTheSettingsAndStoppingTakesItAway)
{
    const QByteArray without = EncodeSettings({});
    WriteFile("Ticker.ini", without);
    Start();
    WriteFile("rotation.txt", "Now: Ann");
    const QString chosen = QDir::current().absoluteFilePath("rotation.txt");
    gui->FollowList(chosen);
    EXPECT_EQ(gui->cw->text_var(), gui->te->toPlainText().trimmed().split(u'\n').join(EntryGap()) + EntryGap() + "Now: Ann");
    EXPECT_TRUE(gui->list_line->stop_button->isEnabled());
    gui->files->AutoSave();
    gui->files->WaitForSaves();
    EXPECT_EQ(ReadFile("Ticker.ini"), OnDisk(without.chopped(1) + "list file = " + chosen.toUtf8() + "\n\n"));
    // Another file, missing: nothing of the first file's list stays.
    gui->FollowList(QStringLiteral("other.txt"));
    EXPECT_FALSE(gui->cw->text_var().contains("Ann"));
    EXPECT_TRUE(gui->list_line->state->accessibleName().startsWith("List (missing): ")
                && gui->list_line->state->accessibleName().endsWith("other.txt"))
        << gui->list_line->state->accessibleName().toStdString();
    gui->list_line->stop_button->click();
    EXPECT_EQ(gui->list_line->state->accessibleName(), "List: none followed");
    EXPECT_FALSE(gui->cw->text_var().contains("Ann"));
    gui->files->AutoSave();
    gui->files->WaitForSaves();
    EXPECT_EQ(ReadFile("Ticker.ini"), OnDisk(without)) << "as it was before any list";
    EXPECT_EQ(ReadFile("rotation.txt"), "Now: Ann");
}

// A karaoke program's rotation instead of a file: chosen, shown after the
// host's text, kept in the settings only while chosen, one list at a time.
TEST_F(Program, AKaraokeProgramsRotationIsShownAndKeptOnlyWhileChosen)
{
    const HomeHere home;
    const QByteArray without = EncodeSettings({});
    WriteFile("Ticker.ini", without);
    WriteFile("Ticker.txt", "Welcome");
    const QString database = QDir::current().absoluteFilePath("openkj.sqlite");
    {
        OpenKj openkj(database, OpenKjList::SettingsFor(database));
        openkj.Make();
        openkj.Rotate({{1, "Ana"}, {2, "Bob"}, {3, "Cy", 0, 1}, {4, "Dee"}}, 2);
    }
    Start();
    gui->FollowRotation(RotationKind::OpenKj, database);
    ASSERT_TRUE(SpinUntil([&] { return gui->cw->text_var() == "Welcome     Now singing: Bob \u2022 Up next: 1) Dee 2) Ana"; }))
        << gui->cw->text_var().toStdString();
    EXPECT_EQ(gui->list_line->state->accessibleName(),
              "Singers (followed): OpenKJ database " + QDir::toNativeSeparators(database));
    EXPECT_TRUE(gui->list_line->stop_button->isEnabled());
    gui->files->AutoSave();
    gui->files->WaitForSaves();
    EXPECT_EQ(ReadFile("Ticker.ini"),
              OnDisk(without.chopped(1) + "list openkj = " + database.toUtf8() + "\nlist singers = 3\n\n"));
    EXPECT_EQ(LoadSettings().list_openkj, database);

    // PiKaraoke instead, not there: nothing of OpenKJ's list stays.
    gui->FollowRotation(RotationKind::PiKaraoke, QStringLiteral("http://127.0.0.1:1"));
    EXPECT_FALSE(gui->cw->text_var().contains("Bob"));
    ASSERT_TRUE(SpinUntil([&] {
        return gui->list_line->state->accessibleName().startsWith("Singers (not reachable");
    })) << gui->list_line->state->accessibleName().toStdString();
    EXPECT_TRUE(gui->list_line->state->accessibleName().endsWith("): PiKaraoke http://127.0.0.1:1"));
    gui->files->AutoSave();
    gui->files->WaitForSaves();
    EXPECT_EQ(ReadFile("Ticker.ini"),
              OnDisk(without.chopped(1) + "list pikaraoke = http://127.0.0.1:1\nlist singers = 3\n\n"));
    // A list file instead, then none: the file as it was before any list.
    WriteFile("rotation.txt", "Now: Ann");
    gui->FollowList(QStringLiteral("rotation.txt"));
    EXPECT_EQ(gui->cw->text_var(), "Welcome     Now: Ann");
    gui->list_line->stop_button->click();
    EXPECT_EQ(gui->list_line->state->accessibleName(), "List: none followed");
    EXPECT_EQ(gui->cw->text_var(), "Welcome");
    gui->files->AutoSave();
    gui->files->WaitForSaves();
    EXPECT_EQ(ReadFile("Ticker.ini"), OnDisk(without));
}

// Started with the rotation the settings name, and as many singers.
TEST_F(Program, StartsWithTheRotationTheSettingsName)
{
    const HomeHere home;
    const QString database = QDir::current().absoluteFilePath("openkj.sqlite");
    {
        OpenKj openkj(database, OpenKjList::SettingsFor(database));
        openkj.Make();
        openkj.Rotate({{1, "Ana"}, {2, "Bob"}, {3, "Cy"}, {4, "Dee"}}, 4);
    }
    TickerSettings settings;
    settings.list_openkj = database;
    settings.list_singers = 1;
    WriteFile("Ticker.ini", EncodeSettings(settings));
    WriteFile("Ticker.txt", "Welcome");
    const QByteArray settings_file = ReadFile(OpenKjList::SettingsFor(database));
    Start();
    ASSERT_TRUE(SpinUntil([&] { return gui->cw->text_var() == "Welcome     Now singing: Dee \u2022 Up next: 1) Ana"; }))
        << gui->cw->text_var().toStdString() << gui->list_line->state->accessibleName().toStdString();
    EXPECT_TRUE(Close());
    EXPECT_EQ(LoadSettings(), settings);
    EXPECT_EQ(ReadFile("Ticker.txt"), "Welcome");
    EXPECT_EQ(ReadFile(OpenKjList::SettingsFor(database)), settings_file);
}

enum class End { Close, Signal };

// Ends the run as the host's close or a signal does.
void EndBy(End end, ZozedizUdediz &gui)
{
    if (end == End::Close) {
        gui.root->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return;
    }
    testing::internal::CaptureStderr();
    gui.ends->EndWithoutBox();
    testing::internal::GetCapturedStderr();
    // The end left the event loops; one run to its end lets the next run.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

TEST_F(Program, AnotherProgramsFileStaysByteForByteUntilTheHostTypes)
{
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
            ReplaceFile("Ticker.txt", again);
            std::filesystem::last_write_time("Ticker.txt", old_time);
            EXPECT_TRUE(SpinUntil([&] { return gui->te->toPlainText().endsWith(u'!'); })) << what;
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
    const int over = int(largest_message) + 1;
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
                EXPECT_TRUE(ReadFile("Ticker.txt") == file) << what;
                // Asked about only when there is typing to give up.
                EXPECT_EQ(boxes.size(), typed && end == End::Close ? 1u : 0u) << what;
                if (end == End::Signal) {
                    EXPECT_EQ(gui->ends->exit_status, typed ? 1 : 0) << what;
                }
                EXPECT_TRUE(QFileInfo::exists("Ticker.ini")) << what << ": the settings are still saved";
                gui.reset();
                QFile::remove("Ticker.ini");
            }
        }
    }
}

TEST_F(Program, TypingKeptByAnEarlierRunIsOfferedBackAtTheStart)
{
    const RecoveryCopy copy(RecoveryFolder(), WorkingFolder());
    WriteFile("Ticker.txt", "Bob");
    Start();
    EXPECT_FALSE(gui->recovery_bar->isVisibleTo(gui->root)) << "nothing kept, nothing offered";
    gui.reset();
    for (const bool take : {false, true}) {
        ASSERT_FALSE(WriteWholeTextFile(copy.Path(), copy.Bytes(QStringLiteral("Ann, typed\nCarol"))));
        Start();
        ASSERT_TRUE(gui->recovery_bar->isVisibleTo(gui->root));
        EXPECT_EQ(gui->te->toPlainText(), "Bob") << "until the host answers";
        (take ? gui->recovery_bar->take_button : gui->recovery_bar->keep_button)->click();
        EXPECT_FALSE(gui->recovery_bar->isVisibleTo(gui->root));
        gui->files->AutoSave();
        gui->files->WaitForSaves();
        EXPECT_FALSE(QFile::exists(copy.Path())) << "cleared once answered";
        EXPECT_EQ(gui->te->toPlainText(), take ? "Ann, typed\nCarol" : "Bob");
        EXPECT_EQ(ReadFile("Ticker.txt"), take ? OnDisk("Ann, typed\nCarol") : QByteArray("Bob"));
        gui.reset();
        WriteFile("Ticker.txt", "Bob");
    }
}

}  // namespace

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
    EXPECT_EQ(copy.Read(), QStringLiteral("Ann, a walk-in")) << "the file still cannot take it";
    EXPECT_TRUE(ReadFile("Ticker.txt") == list);
}
