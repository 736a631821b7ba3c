// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's two windows, its start and its saves.
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "configuration/save_notice.h"
#include "configuration/strip_controls.h"
#include "store/settings_file.h"
#include "ticker/ticker_window.h"

#include "program_fixture.h"

namespace {

// Started before each test.
class App : public Program {
protected:
    // The base fixture is set up first, as Start runs inside it. Tests that need files in place
    // before the start use Program directly and call Start themselves.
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
    // Equal limits mean that the host cannot resize this window.
    EXPECT_EQ(gui->root->minimumSize(), gui->root->maximumSize());
    EXPECT_EQ(gui->root->pos(), QPoint(100, 100));
    EXPECT_EQ(gui->cw->size(), QSize(400, 40));
    EXPECT_EQ(gui->cw->pos(), QPoint(10, 10));
    EXPECT_EQ(gui->cw->canvas->size(), QSize(400, 40));
    EXPECT_EQ(gui->cw->font_size, 24);
    // The ticker stays above other windows but is still left to the window manager, which is what
    // lets it have a frame to drag.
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
        // Mapped to the window, because a button's own position counts from its direct parent,
        // which may be a strip inside the window.
        const QRect in_root(row[i]->mapTo(gui->root, QPoint(0, 0)), row[i]->size());
        EXPECT_TRUE(gui->root->rect().contains(in_root)) << row[i]->text().toStdString();
        EXPECT_TRUE(row[i]->isVisible());
        if (i > 0) {
            // Position plus width is the first pixel past the button, so a strict comparison asks
            // for a gap of at least one pixel, not only for no overlap.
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

    // An assertion that stops the test, since the lines below index the boxes. Each of the three
    // calls must have shown exactly one.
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
    // The line end between the entries becomes five blanks, and the two at the end leave nothing
    // behind. The editor keeps them all, as the next line checks.
    EXPECT_EQ(gui->cw->text_var(), "Welcome     Singers:");
    EXPECT_EQ(gui->te->toPlainText(), "Welcome\nSingers:\n\n");
    Type("Tab:\tafter");  // from another program's file
    gui->Apply();
    EXPECT_EQ(gui->cw->text_var(), "Tab: after") << "a blank on the ticker, not nothing";
    Type("");
    gui->Apply();
    // An empty editor gives the ticker five blanks, as wide as the gap between two entries, and
    // not an empty string.
    EXPECT_EQ(gui->cw->text_var(), "     ");
    // The first pass still shows the banner.
    EXPECT_TRUE(gui->cw->Item().Text().Line().contains("Vesmar's Karaoke Ticker"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(App, EditorTextKeepsWhatTheHostTyped)
{
    Type(QString::fromUtf16(u"Zo\u00eb\u00a0Smith\nBj\u00f6rk \u263a"));
    // The no-break space has to come back as typed; Qt's own toPlainText would turn it into an
    // ordinary blank. One line end is added after the text.
    EXPECT_EQ(EditorFullText(gui->te), QString::fromUtf16(u"Zo\u00eb\u00a0Smith\nBj\u00f6rk \u263a\n"));
    // One line end typed and one added.
    EXPECT_EQ(EditorFullText(gui->te).count(u'\n'), 2);

    Type("");
    EXPECT_EQ(EditorFullText(gui->te), "\n");
}

TEST_F(App, EditorTakesPastedRichTextAsPlainText)
{
    auto *mime = new QMimeData;
    mime->setHtml("<b>Bold</b> <img src=x>singer");
    mime->setText("Bold singer");
    // The clipboard takes ownership of the data, so the test must not delete it.
    QGuiApplication::clipboard()->setMimeData(mime);
    Type("");
    gui->te->paste();
    EXPECT_EQ(EditorFullText(gui->te), "Bold singer\n");
}

TEST_F(App, TheTickerRefusesToCloseButClosingTheConfigurationWindowEndsAll)
{
    // A QPointer turns null when its object is destroyed, so it can still be asked after Close has
    // taken the window away.
    QPointer<TickerWindow> ticker = gui->cw.data();
    QCloseEvent close;
    // Delivered directly, without the event loop. A close event starts out accepted, so finding it
    // not accepted proves that the ticker refused it.
    QCoreApplication::sendEvent(ticker, &close);
    EXPECT_FALSE(close.isAccepted());
    EXPECT_TRUE(ticker->isVisible());

    EXPECT_TRUE(Close());
    EXPECT_TRUE(ticker.isNull());
}

TEST_F(Program, FirstRunStartsWithTheWelcomeLinesAndSavesThemAtClose)
{
    Start();
    // The editor shows one line end more than the file holds; the save at close leaves it out
    // again.
    EXPECT_EQ(gui->te->toPlainText(), QString(welcome_file) + "\n");
    EXPECT_TRUE(Close());
    EXPECT_EQ(ReadFile("Ticker.txt"), OnDisk(welcome_file));
    EXPECT_TRUE(boxes.empty());
}

// One round trip: the bytes in the file before the start, what the host types, and the bytes
// expected after the close. Null and empty differ here: a null `edited` types nothing, while an
// empty one would clear the editor. A null `saved` expects the stored bytes back exactly, line
// ends and encoding included.
struct Message {
    QByteArray stored;
    QString edited;  // typed before closing; null keeps what was loaded
    QByteArray saved;
};

class MessageRoundTrip : public Program, public ::testing::WithParamInterface<Message> {};

// Covers both sides of one rule: an untouched message is not rewritten, and an edited one is saved
// as UTF-8 with the platform's line ends and without those at its end. The edit counts although it
// was not applied to the ticker.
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

// The cases come mostly in pairs, the same file untouched and edited. The lone byte EB in "Zo\xeb
// sings" is not valid UTF-8 but is read as e with two dots. Untouched it stays that one byte;
// after an edit the letter is written as the two bytes C3 AB.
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
    // A folder with the file's name makes both the reading and the saving fail, without any need
    // to change permissions.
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
    // The message is saved before the settings, so when it fails the settings are not written
    // either.
    EXPECT_FALSE(QFileInfo::exists("Ticker.ini"));

    ASSERT_TRUE(QDir().rmdir("Ticker.txt"));
    // The answer is still Cancel, so this close succeeds only because the save now works and no
    // box has to ask. The welcome lines are written although the host typed nothing.
    EXPECT_TRUE(Close());
    EXPECT_EQ(ReadFile("Ticker.txt"), OnDisk(welcome_file));
}

TEST_F(Program, WhatTheStartCouldNotDoIsSaidAboveTheEditorForTheRun)
{
    // Built by hand instead of through Start, in order to pass in the text of the notice.
    gui = std::make_unique<ZozedizUdediz>(1, ZozedizUdediz::StartOnly{}, QStringLiteral("The lock is elsewhere."));
    // isHidden tells whether the line itself was put away; isVisible would also depend on the
    // windows around it being shown.
    EXPECT_FALSE(gui->start_notice->isHidden());
    EXPECT_EQ(gui->start_notice->label->text(), "The lock is elsewhere.");
    EXPECT_EQ(gui->start_notice->accessibleName(), "The lock is elsewhere.");
    // The save notice is another line: a save's news leaves it.
    gui->save_notice->Say("Not saved: the disk is full.");
    // An empty text takes the save notice away, and must not take the start notice with it.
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
    // Discard lets the close go on without the save, where Cancel keeps the program running.
    answer = QMessageBox::Discard;
    EXPECT_TRUE(Close());
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(QFileInfo("Ticker.txt").isDir());
}

TEST_F(Program, BuildsTheWindowsFromTheStoredSettingsAndStoresThemAgainUnchanged)
{
    // Written exactly as the program writes it, key order and last blank line included, because
    // the end of the test compares bytes. Negative positions are valid and must not be moved back
    // onto the screen.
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
    // A height of 45 gives the same size as the default height of 40.
    EXPECT_EQ(gui->cw->font_size, 24);
    EXPECT_TRUE(gui->cw->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(Close());
    EXPECT_EQ(ReadFile("Ticker.ini"), OnDisk(stored));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Program, StoresTheWindowsAsTheyAreAtCloseAndTheFlagAsSetupLeftIt)
{
    // Only one key is given. The others take their defaults at the start, and the close writes out
    // the full set.
    WriteFile("Ticker.ini", "[Settings]\nticker frame = off\n");
    Start();
    EXPECT_FALSE(gui->cw->windowFlags() & Qt::FramelessWindowHint);  // only "OFF" removes it
    gui->root->move(250, 260);
    gui->cw->move(20, 30);
    gui->cw->resize(640, 80);
    // The stored "off" is not exactly "ON", so this turns the flag on, and "ticker frame = ON" is
    // what the close stores.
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
    // Twice the default height of 40 gives twice the default size of 24.
    EXPECT_EQ(gui->cw->font_size, 48);
}

TEST_F(Program, AFailedSettingsSaveIsReportedAfterTheMessageWasSaved)
{
    // Only the settings are blocked; Ticker.txt can still be written.
    ASSERT_TRUE(QDir().mkdir("Ticker.ini"));
    Start();
    Type("Ann\nBob");
    answer = QMessageBox::Cancel;
    EXPECT_FALSE(Close());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains(QuotedPath("Ticker.ini"))) << boxes[0].text.toStdString();
    // The message was saved before the settings failed, and cancelling the close does not undo
    // that.
    EXPECT_EQ(ReadFile("Ticker.txt"), OnDisk("Ann\nBob"));

    answer = QMessageBox::Discard;
    EXPECT_TRUE(Close());
    EXPECT_TRUE(QFileInfo("Ticker.ini").isDir());
}

TEST_F(Program, SavesOnlyWhatChangedAndStartingWritesNothing)
{
    WriteFile("Ticker.txt", "A\r\nB\r\n");  // another program's line ends
    Start();
    // Moving the window to where it already is must not count as a change that has to be saved.
    gui->root->move(100, 100);  // where it already is
    gui->files->AutoSave();
    // AutoSave only sets the save going. Without this wait the checks below could read the files
    // too early and pass for the wrong reason.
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
    // One edit rewrites the whole message, so the line ends of the other program give way to the
    // platform's.
    EXPECT_EQ(ReadFile("Ticker.txt"), OnDisk("Ann\nBob"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Program, AFailedAutomaticSaveShowsNoBoxKeepsTheSettingsBackAndIsTriedAgain)
{
    ASSERT_TRUE(QDir().mkdir("Ticker.txt"));
    Start();
    gui->root->show();
    // The focus is put in the editor now so that the test can tell below whether a notice took it
    // away.
    gui->te->setFocus();
    Type("Ann");
    gui->root->move(250, 260);
    // Why the editor shows the welcome lines, before the host types.
    EXPECT_TRUE(gui->save_notice->isVisible());
    EXPECT_EQ(gui->save_notice->label->text(),
              "Not read: not a regular file (" + QDir::toNativeSeparators(QDir::current().absoluteFilePath("Ticker.txt"))
                  + "). The editor shows the welcome lines instead.");
    // The capture spans the wait as well, since the complaint may come only when the save is
    // carried out.
    testing::internal::CaptureStderr();
    gui->files->AutoSave();
    gui->files->WaitForSaves();
    const std::string complaint = testing::internal::GetCapturedStderr();
    EXPECT_NE(complaint.find(QuotedPath("Ticker.txt").toStdString()), std::string::npos) << complaint;
    // One line end means one complaint: a single failed save must not be reported twice.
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
    // The test does not call AutoSave again, so the program has to retry by itself within five
    // seconds. Waiting for the settings file covers both files, because it is written only after
    // the message was saved.
    EXPECT_TRUE(SpinUntil([] { return QFileInfo::exists("Ticker.ini"); }, 5000));
    gui->files->WaitForSaves();
    EXPECT_EQ(ReadFile("Ticker.txt"), "Ann");
    EXPECT_TRUE(ReadFile("Ticker.ini").startsWith(OnDisk("[Settings]\nwindowpos x = 250\n")));
    EXPECT_FALSE(gui->save_notice->isVisible());
}

}  // namespace
