// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "configuration/apply_note.h"
#include "app/zozediz_udediz.h"
#include "folder_helpers.h"
#include "ticker/text_prep.h"
#include "ticker/ticker_window.h"

namespace {

class ApplyNoteTest : public InScratchFolder {
protected:
    void SetUp() override
    {
        InScratchFolder::SetUp();
        gui = std::make_unique<ZozedizUdediz>(1, ZozedizUdediz::StartOnly{});
        gui->root->activateWindow();
        gui->te->setFocus();
        now = Marquee::Clock::now();
    }
    void TearDown() override
    {
        gui.reset();
        InScratchFolder::TearDown();
    }

    // The wait the note promises, in seconds.
    int Promised() const
    {
        const auto said = QRegularExpression(QStringLiteral("^Applied: on the ticker in about (?:(\\d+) min ?)?(?:(\\d+) s)?$"))
                              .match(gui->apply_note->text());
        EXPECT_TRUE(said.hasMatch()) << gui->apply_note->text().toStdString();
        return said.captured(1).toInt() * 60 + said.captured(2).toInt();
    }
    // Frames 10 ms apart on a clock of the test's own.
    void Frame() { gui->cw->ShowFrame(now += std::chrono::milliseconds(10)); }
    // Frames until the ticker shows `text`; how long that takes.
    double SecondsUntilShown(const QString &text)
    {
        int ticks = 0;
        while (gui->cw->Item().Text().Line() != text && ticks < 10'000'000) {
            Frame();
            ++ticks;
        }
        return ticks / 100.0;
    }

    std::unique_ptr<ZozedizUdediz> gui;
    Marquee::Clock::time_point now;
};

TEST_F(ApplyNoteTest, SaysWhenTheTextShowsWithoutTakingTheFocusAndGoesOnceItDoes)
{
    EXPECT_FALSE(gui->apply_note->isVisible()) << "nothing said at the start";
    gui->te->setPlainText(QStringLiteral("Next: Ann"));
    ASSERT_TRUE(SpinUntil([&] { return gui->te->hasFocus(); }));
    gui->apply_button->click();
    ASSERT_TRUE(gui->apply_note->isVisible());
    EXPECT_EQ(gui->apply_note->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(gui->te->hasFocus()) << "the host types on";
    const int promised = Promised();
    const double took = SecondsUntilShown(QStringLiteral("Next: Ann"));
    EXPECT_NEAR(took, promised, 1.0);
    EXPECT_FALSE(gui->apply_note->isVisible()) << "the text is on the ticker";
    EXPECT_EQ(gui->apply_note->text(), QString());
}

TEST_F(ApplyNoteTest, AListLongerThanTheLaidOutPartIsEstimatedClosely)
{
    // Some 130 singers, of which only the first few are laid out when Apply
    // is pressed again.
    QStringList singers;
    for (int i = 0; i < 130; ++i)
        singers << QStringLiteral("Singer number %1").arg(i);
    const QString list = singers.join(u'\n');
    gui->te->setPlainText(list);
    gui->apply_button->click();
    SecondsUntilShown(StringClean(list + u'\n'));
    for (int i = 0; i < 300; ++i)
        Frame();

    gui->te->setPlainText(QStringLiteral("After the list"));
    gui->Apply();
    const int promised = Promised();
    EXPECT_GT(promised, 120);
    EXPECT_NEAR(SecondsUntilShown(QStringLiteral("After the list")), promised, 0.02 * promised);

    // The next Apply counts from the new text's place.
    gui->te->setPlainText(QStringLiteral("Again"));
    gui->Apply();
    // In order: the promise is read before the frames that show the text.
    const int promised_again = Promised();
    EXPECT_NEAR(SecondsUntilShown(QStringLiteral("Again")), promised_again, 1.0);
}

TEST(ApplyNoteWidget, CountsDown)
{
    QWidget parent;
    ApplyNote note(&parent);
    note.Applied(std::chrono::milliseconds(2500));
    EXPECT_EQ(note.text(), QStringLiteral("Applied: on the ticker in about 3 s"));
    // Once a second; a busy machine may be late.
    ASSERT_TRUE(SpinUntil([&] { return !note.text().endsWith(QStringLiteral(" 3 s")); }, 5000));
    EXPECT_TRUE(note.text() == QStringLiteral("Applied: on the ticker in about 2 s")
                || note.text() == QStringLiteral("Applied: on the ticker in about 1 s"))
        << note.text().toStdString();
    note.Shown();
    EXPECT_FALSE(note.isVisible());
}

TEST(ApplyNoteWidget, AListChangeIsToldUntilItsTimeThroughAWrap)
{
    QWidget parent;
    ApplyNote note(&parent);
    note.ListChanged(std::chrono::milliseconds(1500));
    EXPECT_EQ(note.text(), QStringLiteral("List changed: on the ticker in about 2 s"));
    // The list shows after the next wrap's message: the wrap leaves the note.
    note.Shown();
    EXPECT_FALSE(note.isHidden());
    ASSERT_TRUE(SpinUntil([&] { return note.isHidden(); }, 5000)) << "gone once the time is up";
    // An Apply after it is told as before, and goes at the wrap.
    note.ListChanged(std::chrono::milliseconds(60'000));
    note.Applied(std::chrono::milliseconds(2500));
    EXPECT_EQ(note.text(), QStringLiteral("Applied: on the ticker in about 3 s"));
    note.Shown();
    EXPECT_TRUE(note.isHidden());
}

TEST(ApplyNoteWidget, WhileTheTickerStandsStillItSaysSoAndCountsOnOnceItMoves)
{
    QWidget parent;
    ApplyNote note(&parent);
    note.Hold(QStringLiteral("Paused"));
    EXPECT_EQ(note.text(), QStringLiteral("Paused"));
    EXPECT_FALSE(note.isHidden());
    // Taken while still: the wait counts from when it moves again.
    note.Applied(std::chrono::milliseconds(60'000));
    EXPECT_EQ(note.text(), QStringLiteral("Paused"));
    note.Hold(QStringLiteral("Hidden"));
    EXPECT_EQ(note.text(), QStringLiteral("Hidden"));
    note.Hold({});
    EXPECT_EQ(note.text(), QStringLiteral("Applied: on the ticker in about 1 min"));
    // What was left when it stopped is what is left when it goes on.
    note.Applied(std::chrono::milliseconds(2900));
    note.Hold(QStringLiteral("Paused"));
    note.Hold({});
    EXPECT_EQ(note.text(), QStringLiteral("Applied: on the ticker in about 3 s"));
    // Shown while still, the note says only the state, then goes.
    note.Hold(QStringLiteral("Paused"));
    note.Shown();
    EXPECT_EQ(note.text(), QStringLiteral("Paused"));
    note.Hold({});
    EXPECT_TRUE(note.isHidden());
    EXPECT_EQ(note.text(), QString());
}

}  // namespace
