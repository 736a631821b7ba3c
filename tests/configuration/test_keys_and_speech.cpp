// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration window by keyboard and through a screen reader's eyes.
#include <algorithm>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>

#include "configuration/announcement.h"
#include "configuration/apply_note.h"
#include "configuration/change_bar.h"
#include "configuration/list_line.h"
#include "configuration/save_notice.h"
#include "configuration/strip_controls.h"
#include "configuration/tab_order.h"
#include "app/zozediz_udediz.h"
#include "folder_helpers.h"
#include "store/settings_file.h"
#include "ticker/ticker_window.h"

namespace {

// The program started, its window shown and the keyboard in the editor, with
// every announcement noted in `heard`.
class Window : public InScratchFolder {
protected:
    void SetUp() override
    {
        InScratchFolder::SetUp();
        // Pointers are noted in the order spoken, so a test can check which widget spoke as well
        // as how often.
        HearAnnouncementsWith([this](QWidget *widget) { heard.push_back(widget); });
    }
    // The hook holds `this`, so it is emptied before the program goes and nothing said while
    // closing reaches the fixture. The program ends before the base class tears down, because it
    // works with files in that folder.
    void TearDown() override
    {
        HearAnnouncementsWith({});
        gui.reset();
        InScratchFolder::TearDown();
    }
    // The files a test wants read at the start must be written before this call. Activation and
    // focus arrive through the event loop, so the helper spins until the editor really has the
    // keyboard.
    void Start()
    {
        gui = std::make_unique<ZozedizUdediz>(1, ZozedizUdediz::StartOnly{});
        gui->files->OnLooked([this](const Sighting &, bool) { ++looks; });
        gui->root->activateWindow();
        gui->te->setFocus();
        ASSERT_TRUE(SpinUntil([&] { return gui->te->hasFocus(); }));
    }
    // Another program's text over the host's typing: the bar asks.
    void OpenTheQuestion()
    {
        WriteFile("Ticker.txt", "Ann");
        Start();
        // Typed before the file is replaced, so the editor's text differs from both the old file
        // and the new one when the change is noticed.
        gui->te->setPlainText("Ann, typed");
        ReplaceFile("Ticker.txt", "From the script");
        ASSERT_TRUE(SpinUntil([&] { return gui->change_bar->isVisible(); }));
    }
    // A key pressed and let go where the keyboard is.
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The focus widget is looked up again for each event: after Tab's press has moved the
        // focus, the release goes to the new widget. A button needs both halves for Space, since
        // Qt clicks it on the release. sendEvent delivers at once, so callers can check the result
        // without spinning.
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, key, modifiers);
            QApplication::sendEvent(QApplication::focusWidget(), &event);
        }
    }
    // Asks the accessibility interface instead of the widget's own properties, so the tests
    // compare what a screen reader is given. Qt's accessibility cache owns the interface, so it is
    // not deleted here.
    static QString Accessible(QWidget *widget, QAccessible::Text text)
    {
        return QAccessible::queryAccessibleInterface(widget)->text(text);
    }
    static QAccessible::Role Role(QWidget *widget) { return QAccessible::queryAccessibleInterface(widget)->role(); }

    std::unique_ptr<ZozedizUdediz> gui;
    std::vector<QWidget *> heard;
    int looks = 0;  // at "Ticker.txt", since the start
};

TEST_F(Window, TabGoesFromTopToBottomAsTheWindowShowsIt)
{
    OpenTheQuestion();
    // The bar above the editor comes before it, and round again; the list
    // line's "Stop following" is off while nothing is followed.
    const std::vector<QWidget *> order = {gui->te,
                                          gui->list_line->choose_button,
                                          gui->setup_button,
                                          gui->strip_controls->pause_button,
                                          gui->strip_controls->hide_button,
                                          gui->apply_button,
                                          gui->change_bar->take_button,
                                          gui->change_bar->keep_button,
                                          gui->te};
    // Starts at 1 because order[0] is where the keyboard already is. The editor stands at both
    // ends of the list, so eight Tabs make one full round.
    for (size_t i = 1; i < order.size(); ++i) {
        Key(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[i]) << "Tab number " << i;
    }
    // From the editor, one step back must land on the stop just before it in the ring, the bar's
    // second button.
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), gui->change_bar->keep_button);

    // A closed bar is passed over.
    gui->change_bar->keep_button->click();
    ASSERT_FALSE(gui->change_bar->isVisible());
    gui->te->setFocus();
    // Of the eight stops the closed bar takes away two, so six Tabs come back to the editor.
    for (int i = 0; i < 6; ++i)
        Key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), gui->te);
}

TEST(TabOrder, FollowsTheLayoutsNotTheOrderTheWidgetsWereMadeIn)
{
    QWidget window;
    auto *rows = new QVBoxLayout(&window);
    auto *bar = new QFrame;
    auto *bar_row = new QHBoxLayout(bar);
    auto *take = new QPushButton("Take");
    auto *keep = new QPushButton("Keep");
    bar_row->addWidget(new QLabel("No stop"));
    bar_row->addWidget(take);
    bar_row->addWidget(keep);
    auto *editor = new QPlainTextEdit;
    auto *buttons = new QHBoxLayout;
    auto *setup = new QPushButton("Setup");
    auto *apply = new QPushButton("Apply");
    buttons->addWidget(setup);
    buttons->addWidget(apply);
    // The button row goes in first and the others are inserted above it, so the rows end as bar,
    // editor, list, buttons. That differs from the order of creation, where the list comes last,
    // and so tells the two orders apart.
    rows->addLayout(buttons);
    rows->insertWidget(0, editor);
    rows->insertWidget(0, bar);
    // Made last, laid out under the editor.
    auto *list = new QLineEdit;
    rows->insertWidget(2, list);
    // The bar is hidden before the order is set, yet its buttons are still expected first: a bar
    // that opens later must already have its place in the chain.
    bar->hide();

    TabTopToBottom(&window);
    const std::vector<QWidget *> expected = {take, keep, editor, list, setup, apply};
    EXPECT_EQ(LaidOutTabStops(&window), expected);
    // Tab's chain, round from the top.
    std::vector<QWidget *> chain;
    // Qt's focus chain is a ring that also holds widgets Tab does not stop at, such as the window,
    // the frame and the label, so only expected ones are collected. The walk ends on reaching
    // `take` again without adding it, which is why it is put in front afterwards.
    for (QWidget *w = take->nextInFocusChain(); w != take; w = w->nextInFocusChain())
        if (std::find(expected.begin(), expected.end(), w) != expected.end())
            chain.push_back(w);
    chain.insert(chain.begin(), take);
    EXPECT_EQ(chain, expected);
}

TEST_F(Window, ReturnEnterAndSpacePressTheBarsFocusedButton)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // Enter carries KeypadModifier, as Qt reports it for the key on the number pad, so a button
    // that accepted only unmodified keys would fail here.
    for (const Case &c : {Case{Qt::Key_Return, Qt::NoModifier}, Case{Qt::Key_Enter, Qt::KeypadModifier},
                          Case{Qt::Key_Space, Qt::NoModifier}}) {
        SCOPED_TRACE(c.key);
        // Writes "Ann" to the file again, so each round starts from the same state whatever the
        // last one left on disk.
        OpenTheQuestion();
        gui->change_bar->take_button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(gui->change_bar->take_button->hasFocus());
        Key(c.key, c.modifiers);
        EXPECT_FALSE(gui->change_bar->isVisible());
        EXPECT_EQ(gui->te->toPlainText(), "From the script");
        // Assigning to `gui` would build the next program before destroying this one. Ending it
        // here keeps two programs from working in the same folder.
        gui.reset();
    }
}

TEST_F(Window, EachNoticeIsAnAlertSpokenOnceWhenItAppearsWithoutTakingTheKeyboard)
{
    WriteFile("Ticker.txt", "Ann");
    Start();
    EXPECT_TRUE(heard.empty()) << "nothing at the start";

    gui->te->setPlainText("Bob");
    gui->apply_button->click();
    // The last check of this test expects the keyboard still here, after the save notice has
    // appeared and retries have run.
    gui->te->setFocus();
    ASSERT_EQ(heard, std::vector<QWidget *>{gui->apply_note});
    EXPECT_EQ(Role(gui->apply_note), QAccessible::AlertMessage);
    // The countdown is not spoken at every second, but says what it shows.
    const QString first = gui->apply_note->text();
    // The text changes as the countdown goes on, and that change must add nothing to `heard`. The
    // limit is in milliseconds and leaves room for several one-second steps.
    ASSERT_TRUE(SpinUntil([&] { return gui->apply_note->text() != first; }, 5000));
    EXPECT_EQ(Accessible(gui->apply_note, QAccessible::Name), gui->apply_note->text());
    EXPECT_EQ(heard.size(), 1u);
    // A new Apply is spoken again.
    gui->Apply();
    EXPECT_EQ(heard.size(), 2u);
    heard.clear();

    // A failed save, once however often it is tried again for the same
    // reason. (Just after the folder came, the system may give another.)
    // On Windows not while the program's look at the file holds it open.
    bool removed = false;
    // `removed` remembers the success: once the file is gone, another QFile::remove would return
    // false and the condition would turn back.
    ASSERT_TRUE(SpinUntil(
        [&] {
            removed = removed || QFile::remove("Ticker.txt");
            return removed;
        },
        2000));
    // A folder under the message file's name makes saving fail with the same reason for as long as
    // it stands there.
    ASSERT_TRUE(QDir().mkdir("Ticker.txt"));
    gui->te->setPlainText("Carol");
    // The outcome of a save is known only once WaitForSaves returns, so each AutoSave is followed
    // by it before the notice or `heard` is checked.
    gui->files->AutoSave();
    gui->files->WaitForSaves();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), gui->save_notice);
    heard.clear();
    // Kept so that the retries can be shown to have failed for the same reason. With another
    // reason in the text, a second announcement would be no error, so the wording is checked
    // before the silence.
    const QString said = gui->save_notice->label->text();
    for (int i = 0; i < 3; ++i) {
        gui->files->AutoSave();
        gui->files->WaitForSaves();
    }
    ASSERT_EQ(gui->save_notice->label->text(), said);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(Role(gui->save_notice), QAccessible::AlertMessage);
    EXPECT_EQ(Accessible(gui->save_notice, QAccessible::Name), gui->save_notice->label->text());
    EXPECT_TRUE(Accessible(gui->save_notice, QAccessible::Name).startsWith("Not saved: not a regular file"));
    EXPECT_TRUE(gui->te->hasFocus());
}

TEST_F(Window, TheChangeBarIsSpokenOnceAndLeavesTheKeyboardInTheEditor)
{
    OpenTheQuestion();
    // Asked again by a second change while open: still one.
    const int before = looks;
    ReplaceFile("Ticker.txt", "From the script, again");
    // Waiting for a further look at the file gives the program its chance to speak again. Without
    // it the single entry in `heard` could merely mean that the change had not been noticed yet.
    ASSERT_TRUE(SpinUntil([&] { return looks > before; })) << "the second change never looked at";
    ASSERT_EQ(heard, std::vector<QWidget *>{gui->change_bar});
    EXPECT_EQ(Role(gui->change_bar), QAccessible::AlertMessage);
    EXPECT_TRUE(Accessible(gui->change_bar, QAccessible::Name).startsWith("Ticker.txt changed: another program"));
    EXPECT_TRUE(gui->te->hasFocus());
}

TEST_F(Window, ButtonsAndScrollBarsAreDescribedAndTheEditorIsNotSaidTwice)
{
    Start();
    const std::vector<QWidget *> buttons = {gui->setup_button, gui->strip_controls->pause_button,
                                            gui->strip_controls->hide_button, gui->apply_button};
    // Each description is compared with those before it, so the four buttons make six pairs and no
    // two may share a text.
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_FALSE(Accessible(buttons[i], QAccessible::Description).isEmpty());
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(Accessible(buttons[i], QAccessible::Description), Accessible(buttons[j], QAccessible::Description));
    }
    // The casts give both scroll bars one common type, which the braced list needs for its element
    // type to be deduced.
    for (QWidget *bar : {static_cast<QWidget *>(gui->sb), static_cast<QWidget *>(gui->te->horizontalScrollBar())})
        EXPECT_FALSE(Accessible(bar, QAccessible::Name).isEmpty());
    EXPECT_EQ(Accessible(gui->te, QAccessible::Name), "Message for the ticker");
    const QString description = Accessible(gui->te, QAccessible::Description);
    EXPECT_FALSE(description.isEmpty());
    // A screen reader may speak the name and the description one after the other, so the
    // description must not contain the name, in whatever case.
    EXPECT_FALSE(description.contains(Accessible(gui->te, QAccessible::Name), Qt::CaseInsensitive));
}

TEST_F(Window, PauseAndHideGoByTheirKeysFromAnywhereAndSayWhatTheyDoNext)
{
    Start();
    struct Case {
        QPushButton *button;
        QKeyCombination keys;
        QString before, after;
        // Asks the ticker window itself, so the test sees whether the strip obeyed and not just
        // whether the button's words changed.
        std::function<bool()> on;
        QString note;
    };
    StripControls &controls = *gui->strip_controls;
    for (const Case &c : {Case{controls.pause_button, Qt::CTRL | Qt::Key_P, "Pause", "Resume",
                               [&] { return gui->cw->Paused(); }, "Paused"},
                          Case{controls.hide_button, Qt::CTRL | Qt::Key_H, "Hide", "Show",
                               [&] { return gui->cw->Hidden(); }, "Hidden"}}) {
        SCOPED_TRACE(c.before.toStdString());
        // The system's own spelling of the shortcut, which differs between platforms, so the
        // expected text is built here and not written out.
        const QString key = QKeySequence(c.keys).toString(QKeySequence::NativeText);
        // Two rounds with the same key: the first turns the state on and the second turns it off,
        // with the button's words checked before each press.
        for (const QString &words : {c.before, c.after}) {
            EXPECT_EQ(c.button->text(), words);
            EXPECT_TRUE(c.button->toolTip().endsWith("(" + key + ")")) << c.button->toolTip().toStdString();
            EXPECT_TRUE(Accessible(c.button, QAccessible::Description).contains(key));
            EXPECT_EQ(Accessible(c.button, QAccessible::Name), words);
            // From the editor, which keeps the keyboard and its text.
            gui->te->setFocus();
            // Kept to show that the shortcut is not also taken as typing or as a command by the
            // editor that has the keyboard.
            const QString typed = gui->te->toPlainText();
            Key(c.keys.key(), c.keys.keyboardModifiers());
            // In the first round `words` equals `c.before`, so the state must now be on; in the
            // second it equals `c.after`, so the state must be off.
            EXPECT_EQ(c.on(), words == c.before);
            EXPECT_EQ(gui->te->toPlainText(), typed);
            EXPECT_TRUE(gui->te->hasFocus());
            if (c.on()) {
                // Spoken, since the host may not see the strip from the booth.
                EXPECT_EQ(gui->apply_note->text(), c.note);
                ASSERT_FALSE(heard.empty());
                EXPECT_EQ(heard.back(), gui->apply_note);
            }
        }
        EXPECT_FALSE(gui->apply_note->isVisible()) << "nothing left to say once it runs";
        // Emptied so that the next control's check for an announcement cannot be met by one from
        // this control.
        heard.clear();
    }
}

TEST_F(Window, StoppingTheListFromTheKeyboardLeavesTheKeyboardOnTheListLine)
{
    WriteFile("rotation.txt", "Now: Ann");
    Start();
    gui->FollowList(QStringLiteral("rotation.txt"));
    gui->list_line->stop_button->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(gui->list_line->stop_button->hasFocus());
    // Setup changes `tf`, so the same value at the end shows that the key press never reached that
    // button.
    const QString frame = gui->tf;
    Key(Qt::Key_Space);
    // When a focused widget is disabled, Qt passes the focus along the Tab chain, where Setup
    // comes after the list line. The program has to put it on the line's other button instead, or
    // a repeated key would press Setup.
    ASSERT_FALSE(gui->list_line->stop_button->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), gui->list_line->choose_button);
    // The next Return is no Setup.
    EXPECT_EQ(QApplication::focusWidget()->accessibleName(), "Choose the list file");
    EXPECT_EQ(gui->tf, frame);
}

TEST_F(Window, ARefusedListIsSpokenAndGivesWayToTheListsStateOnceOneIsFollowed)
{
    const QString own_file = QStringLiteral("That is the ticker's own message file");
    struct Case {
        const char *what;
        QString in_settings;  // the list the start is told to follow
        QString chosen;       // then the one the host chooses
    };
    // The same refusal is reached by two ways: in the first case during the start, from the
    // settings, and in the second through FollowList after a start that said nothing.
    for (const Case &c : {Case{"named by the settings", "Ticker.txt", {}}, Case{"chosen", {}, "Ticker.ini"}}) {
        SCOPED_TRACE(c.what);
        TickerSettings settings;
        settings.list_file = c.in_settings;
        WriteFile("Ticker.ini", EncodeSettings(settings));
        WriteFile("rotation.txt", "Now: Ann");
        Start();
        if (!c.chosen.isEmpty()) {
            EXPECT_TRUE(heard.empty());
            gui->FollowList(c.chosen);
        }
        ListLine &line = *gui->list_line;
        // Exactly one entry, so neither the way through the settings nor the way through
        // FollowList may speak the refusal twice.
        ASSERT_EQ(heard, std::vector<QWidget *>{line.refusal});
        EXPECT_EQ(Role(line.refusal), QAccessible::AlertMessage);
        EXPECT_EQ(Accessible(line.refusal, QAccessible::Name), own_file);
        EXPECT_FALSE(line.state->isVisible()) << "one thing said on the line";
        EXPECT_TRUE(gui->te->hasFocus());
        // Refused again, said again.
        gui->FollowList(QStringLiteral("Ticker.txt"));
        EXPECT_EQ(heard.size(), 2u);

        // Following a usable list swaps the two labels: the refusal disappears and the state takes
        // its place, without another announcement.
        gui->FollowList(QStringLiteral("rotation.txt"));
        EXPECT_FALSE(line.refusal->isVisible());
        EXPECT_TRUE(line.state->isVisible());
        EXPECT_TRUE(Accessible(line.state, QAccessible::Name).startsWith("List (followed): "));
        // The state is always on the line: no alert at every start.
        EXPECT_NE(Role(line.state), QAccessible::AlertMessage);
        EXPECT_EQ(std::count(heard.begin(), heard.end(), line.refusal), 2) << "and the refusal not again";
        gui.reset();
        // Cleared once the program has gone, since `heard` holds plain pointers to its widgets and
        // they must not be compared in the next round.
        heard.clear();
        QFile::remove("Ticker.ini");
    }
}

TEST_F(Window, AListTheStartDidNotReadIsSaidUntilTheFileIsOneItReads)
{
    // The folder is there before the start, so reading the message fails. That gives a "Not read"
    // notice, unlike a folder made later, which is met only when saving.
    ASSERT_TRUE(QDir().mkdir("Ticker.txt"));
    Start();
    const QString unread = "Not read: not a regular file ("
                           + QDir::toNativeSeparators(QDir::current().absoluteFilePath("Ticker.txt"))
                           + "). The editor shows the welcome lines instead.";
    EXPECT_EQ(gui->save_notice->label->text(), unread);
    EXPECT_TRUE(gui->save_notice->isVisible());
    EXPECT_EQ(heard, std::vector<QWidget *>{gui->save_notice});
    // A save of the settings alone changes nothing about the list.
    gui->root->move(250, 260);
    gui->files->AutoSave();
    gui->files->WaitForSaves();
    // Proves that a save took place after the move, so the unchanged notice below is not just the
    // result of nothing having happened.
    ASSERT_TRUE(QFileInfo::exists("Ticker.ini"));
    EXPECT_EQ(gui->save_notice->label->text(), unread);
    EXPECT_TRUE(gui->save_notice->isVisible());

    // With the folder gone nothing stands in the way at that path, and the next round of saving
    // takes the notice back though the text was not edited.
    ASSERT_TRUE(QDir().rmdir("Ticker.txt"));
    gui->root->move(300, 300);
    gui->files->AutoSave();
    gui->files->WaitForSaves();
    EXPECT_FALSE(gui->save_notice->isVisible());
}

TEST_F(Window, ANoticeNamesTheFileNotSavedAndWhatStays)
{
    struct Case {
        const char *in_the_way;
        QString says;
        QByteArray message_on_disk;
    };
    // Builds the path as the notices print it: absolute and with the system's separators.
    const auto shown = [](const char *name) {
        return QDir::toNativeSeparators(QDir::current().absoluteFilePath(name));
    };
    for (const Case &c :
         {Case{"Ticker.ini",
               "Settings not saved: not a regular file (" + shown("Ticker.ini")
                   + "). The text is saved in \"Ticker.txt\". The windows' places and the ticker's frame are saved "
                     "once a retry works.",
               "Ann"},
          Case{"Ticker.txt",
               "Not saved: not a regular file (" + shown("Ticker.txt")
                   + "). The text stays in the editor, and saving is tried again.",
               "<missing>"}}) {
        SCOPED_TRACE(c.in_the_way);
        Start();
        // Made after the start, so the program begins without a notice and the blocked save alone
        // brings one up.
        ASSERT_TRUE(QDir().mkdir(c.in_the_way));
        // Both the text and the window's place are changed, so each file has something to save and
        // just the blocked one fails.
        gui->te->setPlainText("Ann");
        gui->root->move(250, 260);
        gui->files->AutoSave();
        gui->files->WaitForSaves();
        EXPECT_EQ(gui->save_notice->label->text(), c.says);
        // In the second case Ticker.txt is the folder itself, so there is no message to read back.
        if (c.message_on_disk != "<missing>") {
            EXPECT_EQ(ReadFile("Ticker.txt"), c.message_on_disk);
        }
        // The program ends before the folder is removed, so it cannot save into the freed name
        // while the round is being cleared up. The files go too, so the next start does not read
        // this round's text or settings.
        gui.reset();
        ASSERT_TRUE(QDir().rmdir(c.in_the_way));
        QFile::remove("Ticker.txt");
        QFile::remove("Ticker.ini");
    }
}

}  // namespace
