// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The list line under the editor: what it says, what it refuses.
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <filesystem>
#include <gtest/gtest.h>

#if !defined(Q_OS_WIN)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "app/zozediz_udediz.h"
#include "configuration/apply_note.h"
#include "configuration/list_line.h"
#include "folder_helpers.h"
#include "store/settings_file.h"
#include "ticker/ticker_window.h"

namespace {

// Runs the whole program in a scratch folder and checks what its list line says and which files it
// refuses to follow. A test writes the message, list and settings files first, since the start
// reads them, and then calls Start. Where timing matters the test drives the strip itself with a
// made-up clock, so no real time has to pass. The wording and shortening of the line are also
// checked directly through ListLine's functions, without a program. The program is destroyed
// before the scratch folder's own teardown.
class ListLineProgram : public InScratchFolder {
protected:
    void TearDown() override
    {
        gui.reset();
        InScratchFolder::TearDown();
    }
    void Start() { gui = std::make_unique<ZozedizUdediz>(1, ZozedizUdediz::StartOnly{}); }
    // Reads the accessible name, which holds the whole sentence, whereas the visible text may be
    // shortened to the label's width.
    QString Line() const { return gui->list_line->state->accessibleName(); }
    // What the line says now: a refusal in the state's place, or the state.
    QString Said() const
    {
        const ListLine &line = *gui->list_line;
        // isVisibleTo asks whether the label would show if the root window did, so the answer does
        // not depend on the window being on screen.
        return line.refusal->isVisibleTo(gui->root) ? line.refusal->accessibleName() : Line();
    }

    std::unique_ptr<ZozedizUdediz> gui;
};

const QString own_file = QStringLiteral("That is the ticker's own message file");

TEST_F(ListLineProgram, TheTickersOwnFilesAreRefusedWhateverNameReachesThem)
{
    // Named before either is there, as a dialog's typed name may be.
    for (const char *name : {"Ticker.txt", "Ticker.ini"})
        EXPECT_EQ(ListLine::Refusal(QString::fromLatin1(name)), own_file) << name;
    WriteFile("Ticker.txt", "Welcome");
    WriteFile("Ticker.ini", EncodeSettings({}));
    ASSERT_TRUE(QDir().mkdir("lists"));
    WriteFile("lists/Ticker.txt", "Another folder's");
    WriteFile("copy.txt", "Welcome");
    {
        // Its own time, as a copy made another day has: where the system's
        // identity is a time, one of the same millisecond would be a guess.
        QFile copy("copy.txt");
        ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
        // The time can be set only while the file is open, and the end of the block closes it
        // before the file is examined.
        ASSERT_TRUE(copy.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    }
    std::error_code error;
    // A hard link is the same file under an unrelated name, so comparing paths cannot find it out.
    // The copy with equal content is the counterpart: it is another file and must be accepted.
    std::filesystem::create_hard_link("Ticker.txt", "same.txt", error);
    ASSERT_FALSE(error) << error.message();
    const QString folder_name = QDir::current().dirName();
    const struct {
        QString path;
        bool refused;
    } cases[] = {
        {"Ticker.txt", true},
        {QDir::current().absoluteFilePath("Ticker.ini"), true},
        {"lists/../Ticker.txt", true},
        {"../" + folder_name + "/Ticker.ini", true},
        {"same.txt", true},
        {"copy.txt", false},
        {"lists/Ticker.txt", false},
        {"Ticker.txt.bak", false},
#if !defined(Q_OS_WIN)
        {"alias/Ticker.txt", true},
#endif
    };
#if !defined(Q_OS_WIN)
    // A link to the folder from inside itself, so "alias/Ticker.txt" reaches the ticker's own file
    // by a path that only resolving links can match.
    ASSERT_TRUE(QFile::link(QDir::currentPath(), "alias"));
#endif
    for (const auto &c : cases)
        EXPECT_EQ(ListLine::Refusal(c.path).has_value(), c.refused) << c.path.toStdString();

    // Chosen, it is said on the line and nothing changes; nor is one the
    // file names at the start followed.
    TickerSettings settings;
    // The settings name the message file by its hard link, so the start must refuse it by
    // identity, just as a choice made later is refused.
    settings.list_file = QStringLiteral("same.txt");
    WriteFile("Ticker.ini", EncodeSettings(settings));
    Start();
    EXPECT_EQ(Said(), own_file);
    EXPECT_EQ(gui->list->Now(), FollowedList::State::NotFollowed);
    WriteFile("rotation.txt", "Now: Ann");
    gui->FollowList(QStringLiteral("rotation.txt"));
    ASSERT_EQ(gui->list->Now(), FollowedList::State::Followed);
    gui->FollowList(QStringLiteral("Ticker.txt"));
    EXPECT_EQ(Said(), own_file);
    EXPECT_EQ(gui->list->Path(), "rotation.txt") << "the list followed before stays";
    EXPECT_EQ(gui->list_file, "rotation.txt");
    // The message itself contains the word once. If its file were followed as a list as well, the
    // word would appear twice.
    EXPECT_EQ(gui->cw->text_var().count("Welcome"), 1);
}

TEST_F(ListLineProgram, StoppingSaysTheListIsRemovedAndWhenItLeavesTheTicker)
{
    WriteFile("Ticker.txt", "Hi");
    WriteFile("rotation.txt", "Now: Ann");
    TickerSettings settings;
    settings.list_file = QStringLiteral("rotation.txt");
    WriteFile("Ticker.ini", EncodeSettings(settings));
    Start();
    // The list follows the message after five spaces, and the loops below compare the strip's line
    // with the same joined text.
    ASSERT_EQ(gui->cw->text_var(), "Hi     Now: Ann");
    // Past the banner's pass, and the list well on the strip.
    auto now = Marquee::Clock::now();
    // Each call moves the made-up time on by 10 ms, so 100 frames count as one second however fast
    // the loop runs.
    const auto frame = [&] { gui->cw->ShowFrame(now += std::chrono::milliseconds(10)); };
    while (gui->cw->Item().Text().Line() != "Hi     Now: Ann")
        frame();
    // 300 frames are three seconds of strip time.
    for (int i = 0; i < 300; ++i)
        frame();
    gui->list_line->stop_button->click();
    const QString said = gui->apply_note->text();
    // Captures the promised number of seconds, which is compared below with the time the strip
    // really takes.
    const auto promised = QRegularExpression("^List removed: off the ticker in about (\\d+) s$").match(said);
    ASSERT_TRUE(promised.hasMatch()) << said.toStdString();
    EXPECT_FALSE(gui->apply_note->isHidden());
    // The wanted text changes at once, while the strip goes on showing the old line until the list
    // has left; the loop below waits for that.
    EXPECT_EQ(gui->cw->text_var(), "Hi");
    // It leaves when it said it would.
    int ticks = 0;
    // The bound of 100,000 frames, or 1000 seconds of strip time, ends the test with a failure
    // instead of letting it hang.
    while (gui->cw->Item().Text().Line() != "Hi" && ticks < 100'000) {
        frame();
        ++ticks;
    }
    // Frames divided by 100 are seconds: 1234 frames are 12.34 s, which fits a promise of 12 or
    // 13. The tolerance of one second allows for the promise being a whole number.
    EXPECT_NEAR(ticks / 100.0, promised.captured(1).toInt(), 1.0);
}

#if !defined(Q_OS_WIN)
TEST_F(ListLineProgram, AListWhosePathIsNotUtf8IsFollowedByItsBytes)
{
    // "Liste für heute" in Latin-1, in a folder named so too.
    const QByteArray folder("f\xfcr heute"), file("f\xfcr heute/Liste.txt");
    // The system calls take the name as raw bytes. A lone 0xFC is not valid UTF-8, so a name
    // passed through QString could come out as a different one.
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "Now: Ann", 8), 8);
    ::close(fd);
    // Written by hand so that the path's bytes reach the settings file unchanged.
    WriteFile("Ticker.ini", "[Settings]\nlist file = " + file + "\n");
    Start();
    EXPECT_EQ(gui->list->Now(), FollowedList::State::Followed) << Line().toStdString();
    // The line can only show the undecodable byte as the replacement character U+FFFD. That form
    // is for display and would not open the file.
    EXPECT_TRUE(Line().endsWith(QStringLiteral("f\uFFFDr heute/Liste.txt"))) << Line().toStdString();
    EXPECT_TRUE(gui->cw->text_var().endsWith("Now: Ann")) << gui->cw->text_var().toStdString();
    gui->files->AutoSave();
    gui->files->WaitForSaves();
    EXPECT_TRUE(ReadFile("Ticker.ini").contains("\nlist file = " + file + "\n")) << "the bytes kept";
}
#endif

TEST(ListLineWords, TheStateComesFirstAndThePathGivesWayFromTheLeft)
{
    const QFontMetrics metrics(QApplication::font());
    const QString path = QDir::current().absoluteFilePath(
        "a folder with a long name/another one inside it/openkj-list.txt");
    const QString reason = QStringLiteral("not a regular file");
    using State = FollowedList::State;
    const QString whole = ListLine::Words(State::Unreadable, path, reason);
    EXPECT_EQ(whole, "List (not readable: not a regular file): " + QDir::toNativeSeparators(path));
    EXPECT_EQ(ListLine::Words(State::Followed, "x.txt", {}),
              "List (followed): " + QDir::toNativeSeparators(QDir::current().absoluteFilePath("x.txt")));
    // "List (missing): " is exactly 16 characters long, so the state is compared without the path
    // after it.
    EXPECT_EQ(ListLine::Words(State::Missing, "x.txt", {}).left(16), "List (missing): ");
    EXPECT_EQ(ListLine::Words(State::NotFollowed, {}, {}), "List: none followed");

    const QString name = QStringLiteral("openkj-list.txt");
    const QString ellipsis(QChar(0x2026));
    const int full = metrics.horizontalAdvance(whole);
    const QString tail = ellipsis + QDir::separator() + name;
    // The width at which the state and the full reason just fit beside the shortest path, an
    // ellipsis and the file's name. The cases below are measured from it, so they hold for
    // whatever font is in use.
    const int named = metrics.horizontalAdvance("List (not readable: not a regular file): " + tail);
    // The widths go down step by step: all fits at `full`, only the folders are cut at `named +
    // 4`, and at `named - 20` the reason must shrink too. The last width has room for just the
    // state, two ellipses and the name.
    const struct {
        const char *what;
        int width;
        QString starts;
    } cases[] = {
        {"room for all", full, whole},
        {"the folders give way", named + 4, "List (not readable: not a regular file): " + ellipsis},
        {"then the reason", named - 20, "List (not readable: "},
        {"a narrow line: the state still there",
         metrics.horizontalAdvance("List (not readable: " + ellipsis + "): " + tail),
         "List (not readable: " + ellipsis + "): " + ellipsis},
    };
    for (const auto &c : cases) {
        const QString fitted = ListLine::Fitted(State::Unreadable, path, reason, metrics, c.width);
        EXPECT_TRUE(fitted.startsWith(c.starts)) << c.what << ": " << fitted.toStdString();
        // The file's name must survive at every width, since it tells the host which list is
        // meant.
        EXPECT_TRUE(fitted.endsWith(name)) << c.what << ": " << fitted.toStdString();
        EXPECT_LE(metrics.horizontalAdvance(fitted), c.width) << c.what;
    }
}

TEST_F(ListLineProgram, InTheWindowAsItOpensTheStateIsShownWhole)
{
    // mkpath makes a folder of the last part as well, so the list's path exists but is no regular
    // file and the state becomes "not readable".
    ASSERT_TRUE(QDir().mkpath("a folder with a long name/another one inside it/openkj-list.txt"));
    TickerSettings settings;
    settings.list_file = QStringLiteral("a folder with a long name/another one inside it/openkj-list.txt");
    WriteFile("Ticker.ini", EncodeSettings(settings));
    Start();
    gui->root->show();
    // The label has a width only after the window has been laid out, and its text is fitted to
    // that width.
    ASSERT_TRUE(SpinUntil([&] { return gui->list_line->state->width() > 0; }));
    const QString shown = gui->list_line->state->text();
    EXPECT_TRUE(shown.startsWith("List (not readable: ")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("openkj-list.txt")) << shown.toStdString();
    EXPECT_TRUE(Line().endsWith("openkj-list.txt")) << "a screen reader hears it whole";
}

}  // namespace
