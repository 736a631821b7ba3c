// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The lists shown after the host's text: a followed file, a karaoke program's rotation.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "configuration/apply_note.h"
#include "configuration/change_bar.h"
#include "configuration/list_line.h"
#include "keeping/openkj_list.h"
#include "openkj_fixture.h"
#include "store/settings_file.h"
#include "ticker/text_prep.h"
#include "ticker/ticker_window.h"

#include "program_fixture.h"

namespace {

// Runs the whole program on files in the current folder and checks that a list from elsewhere, a
// followed text file or a karaoke program's rotation, reaches the ticker after the host's own
// text. The tests write files first, start the program, and pick the list through the stored
// settings or through FollowList and FollowRotation. They then compare the ticker's text, the list
// line and the bytes on disk. The settings hold only where the list comes from; its entries go to
// the ticker and not to the editor or Ticker.txt. Where a test calls AutoSave, WaitForSaves has to
// follow before the files are read.
TEST_F(Program, TheFollowedListComesAfterTheHostsTextAndNothingWritesIt)
{
    // Every end: the close, a signal, a lost display.
    for (const int end : {0, 1, 2}) {
        // mkpath also succeeds when the folder exists, as it does from the second round on; mkdir
        // would fail there.
        ASSERT_TRUE(QDir().mkpath("lists"));
        TickerSettings settings;
        settings.list_file = QStringLiteral("lists/rotation.txt");
        WriteFile("Ticker.ini", EncodeSettings(settings));
        // The same entry twice, each followed by a bullet in UTF-8. The ticker is expected to show
        // it once and without the last bullet: "Welcome", five blanks, "Now: Ann".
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
        // Replaced after the typing, so that the editor and the file both differ from what was
        // loaded and the program has to ask.
        ReplaceFile("Ticker.txt", "From the script");
        ASSERT_TRUE(SpinUntil([&] { return gui->change_bar->isVisible(); }));
        ReplaceFile("lists/rotation.txt", "Now: Bob");
        // Taken after the test's own last write, so that the comparison at the end covers only
        // what the program did since.
        const FileStamp written = StampOf("lists/rotation.txt");
        // The host's part is still "Welcome": the typed text was not applied, and the script's
        // text waits for the answer on the bar. Only the list part moves on.
        ASSERT_TRUE(SpinUntil([&] { return gui->cw->text_var() == "Welcome     Now: Bob"; }))
            << gui->cw->text_var().toStdString();
        EXPECT_TRUE(gui->apply_note->text().startsWith("List changed: on the ticker in about "))
            << gui->apply_note->text().toStdString();
        EXPECT_EQ(gui->te->toPlainText(), "Welcome, typed") << "the list never reaches the editor";
        EXPECT_TRUE(gui->change_bar->isVisible());
        // The host's text wins over the script's, so each of the three ends below has to leave
        // "Welcome, typed" in Ticker.txt.
        gui->change_bar->keep_button->click();
        switch (end) {
        case 0:
            EXPECT_TRUE(Close());
            break;
        case 1:
            gui->ends->EndWithoutBox();
            // Queued rather than called directly, because exit does nothing before the event loop
            // runs. The timer fires as soon as exec has started.
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
            QCoreApplication::exec();
            break;
        case 2:
            // What this end writes to standard error is caught and dropped. The capture must be
            // fetched before another one can start.
            testing::internal::CaptureStderr();
            gui->ends->EndWithoutDisplay();
            testing::internal::GetCapturedStderr();
            break;
        }
        EXPECT_EQ(ReadFile("Ticker.txt"), "Welcome, typed") << end;
        EXPECT_EQ(ReadFile("lists/rotation.txt"), "Now: Bob") << end;
        EXPECT_EQ(StampOf("lists/rotation.txt"), written) << end;
        EXPECT_EQ(LoadSettings().list_file, "lists/rotation.txt") << end;
        // The old program has to be gone before the next round rewrites its files and starts a new
        // one.
        gui.reset();
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Program, ChoosingAListAddsOneLineToTheSettingsAndStoppingTakesItAway)
{
    // The settings with no list chosen, kept as the bytes to which the file must return once the
    // host stops following.
    const QByteArray without = EncodeSettings({});
    WriteFile("Ticker.ini", without);
    Start();
    WriteFile("rotation.txt", "Now: Ann");
    const QString chosen = QDir::current().absoluteFilePath("rotation.txt");
    gui->FollowList(chosen);
    // No Ticker.txt was written, so the host's part is whatever the editor shows at a first start.
    // Its lines are joined by the same gap that separates the list from them.
    EXPECT_EQ(gui->cw->text_var(), gui->te->toPlainText().trimmed().split(u'\n').join(EntryGap()) + EntryGap() + "Now: Ann");
    EXPECT_TRUE(gui->list_line->stop_button->isEnabled());
    gui->files->AutoSave();
    gui->files->WaitForSaves();
    // The encoded settings end with a blank line. Chopping one line end opens that place for the
    // new line, and the two line ends after it close the file as before.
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
        // The block ends this object's life before the program starts and opens the same database.
        OpenKj openkj(database, OpenKjList::SettingsFor(database));
        openkj.Make();
        // Bob, number 2, is the current singer. The names after him are taken in order and wrap
        // round: Cy, with the extra values 0 and 1, is passed over, then come Dee and Ana. That
        // makes two names up next, although the settings allow three.
        openkj.Rotate({{1, "Ana"}, {2, "Bob"}, {3, "Cy", 0, 1}, {4, "Dee"}}, 2);
    }
    Start();
    gui->FollowRotation(RotationKind::OpenKj, database);
    // Waited for, since the rotation need not be on the ticker when FollowRotation returns.
    ASSERT_TRUE(SpinUntil([&] { return gui->cw->text_var() == "Welcome     Now singing: Bob \u2022 Up next: 1) Dee 2) Ana"; }))
        << gui->cw->text_var().toStdString();
    EXPECT_EQ(gui->list_line->state->accessibleName(),
              "Singers (followed): OpenKJ database " + QDir::toNativeSeparators(database));
    EXPECT_TRUE(gui->list_line->stop_button->isEnabled());
    gui->files->AutoSave();
    gui->files->WaitForSaves();
    // The number of singers is stored along with a rotation, though nothing set it here. With a
    // list file, as in the test above, no such line is written.
    EXPECT_EQ(ReadFile("Ticker.ini"),
              OnDisk(without.chopped(1) + "list openkj = " + database.toUtf8() + "\nlist singers = 3\n\n"));
    EXPECT_EQ(LoadSettings().list_openkj, database);

    // PiKaraoke instead, not there: nothing of OpenKJ's list stays.
    gui->FollowRotation(RotationKind::PiKaraoke, QStringLiteral("http://127.0.0.1:1"));
    // Checked without waiting: the old names must go with the choice itself, not with the new
    // program's first answer.
    EXPECT_FALSE(gui->cw->text_var().contains("Bob"));
    // The state gives more detail inside the brackets, so only its beginning and its end are
    // compared.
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
    // No wait here, unlike for a rotation: a list file is read before FollowList returns.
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
    // One name instead of three. Dee is the last in the rotation, so the one after her wraps round
    // to Ana, and Bob and Cy are not shown.
    settings.list_singers = 1;
    WriteFile("Ticker.ini", EncodeSettings(settings));
    WriteFile("Ticker.txt", "Welcome");
    // Kept from before the start: following a rotation must leave the karaoke program's own
    // settings file as it was.
    const QByteArray settings_file = ReadFile(OpenKjList::SettingsFor(database));
    Start();
    ASSERT_TRUE(SpinUntil([&] { return gui->cw->text_var() == "Welcome     Now singing: Dee \u2022 Up next: 1) Ana"; }))
        << gui->cw->text_var().toStdString() << gui->list_line->state->accessibleName().toStdString();
    EXPECT_TRUE(Close());
    // The whole of the settings is compared, so the number of singers has to survive the close as
    // well as the path.
    EXPECT_EQ(LoadSettings(), settings);
    EXPECT_EQ(ReadFile("Ticker.txt"), "Welcome");
    EXPECT_EQ(ReadFile(OpenKjList::SettingsFor(database)), settings_file);
}

}  // namespace
