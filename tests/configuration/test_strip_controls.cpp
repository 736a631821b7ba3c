// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Pause and Hide in the running program.
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "app/zozediz_udediz.h"
#include "configuration/apply_note.h"
#include "configuration/strip_controls.h"
#include "folder_helpers.h"
#include "ticker/ticker_window.h"

namespace {

// Checks that while the strip is paused or hidden, applying a text, following a list and pressing
// Setup still take effect but leave the strip where it stands. Each round starts a new program and
// drives its frames with a made-up clock. It makes the changes between two clicks on the same
// button, then runs frames until the new line is shown.
class StandingStill : public InScratchFolder {
protected:
    void TearDown() override
    {
        gui.reset();
        InScratchFolder::TearDown();
    }
    std::unique_ptr<ZozedizUdediz> gui;
};

TEST_F(StandingStill, ApplyTheListAndSetupWorkAsEverAndShowOnceItRuns)
{
    struct Case {
        const char *what;
        // A pointer to a member, since the button exists only once the round's program has been
        // started.
        QPushButton *const StripControls::*button;
        QString note;
    };
    for (const Case &c : {Case{"paused", &StripControls::pause_button, "Paused"},
                          Case{"hidden", &StripControls::hide_button, "Hidden"}}) {
        SCOPED_TRACE(c.what);
        WriteFile("Ticker.txt", "Ann");
        WriteFile("rotation.txt", "Now: Carol");
        gui = std::make_unique<ZozedizUdediz>(1, ZozedizUdediz::StartOnly{});
        auto now = Marquee::Clock::now();
        const auto frame = [&] { gui->cw->ShowFrame(now += std::chrono::milliseconds(10)); };
        frame();
        (gui->strip_controls.get()->*c.button)->click();
        // The place where the strip stopped, compared again after the changes.
        const QPointF held = gui->cw->Item().Anchor();

        gui->te->setPlainText("Bob");
        gui->apply_button->click();
        gui->FollowList("rotation.txt");
        const QString frame_was = gui->tf;
        gui->setup_button->click();
        EXPECT_NE(gui->tf, frame_was);
        EXPECT_EQ(gui->cw->text_var(), "Bob     Now: Carol");
        EXPECT_EQ(gui->apply_note->text(), c.note);
        // One hundred frames of 10 ms: a whole second in which the strip must not move.
        for (int i = 0; i < 100; ++i)
            frame();
        EXPECT_EQ(gui->cw->Item().Anchor(), held);

        (gui->strip_controls.get()->*c.button)->click();
        EXPECT_TRUE(gui->apply_note->text().startsWith("List changed: on the ticker in about "))
            << gui->apply_note->text().toStdString();
        // The frames now are the test's own, from the time it goes on.
        now = Marquee::Clock::now();
        // The new text reaches the strip only as frames go by, so the loop waits for it, with a
        // bound that turns a line that never comes into a failure.
        for (int i = 0; i < 1'000'000 && gui->cw->Item().Text().Line() != "Bob     Now: Carol"; ++i)
            frame();
        EXPECT_EQ(gui->cw->Item().Text().Line(), "Bob     Now: Carol");
        gui.reset();
    }
}

}  // namespace
