// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/ends.h"
#include "keeping/keeper.h"
#include "store/settings_file.h"

namespace {

// The keeper's files as the system's ends leave them.
class Ending : public Keeper {
protected:
    Ends *ends = nullptr;  // goes with the files
};

// The end must write what was held at the last Changed(), not what the settings callback would
// give now: 70 is announced, 999 is not, and the file has to say 70.
TEST_F(Ending, WithoutADisplayBothFilesAreWrittenFromWhatIsHeld)
{
    ReplaceFile("Ticker.txt", "Ann");
    Start();
    ends = new Ends(files.get());
    Type(QStringLiteral("Ann, typed\n"));
    settings.tx = 70;
    files->Changed();
    // The windows cannot be asked any more.
    settings.tx = 999;
    testing::internal::CaptureStderr();
    ends->EndWithoutDisplay();
    const std::string said = testing::internal::GetCapturedStderr();
    // The typed text ends in a line feed, which the file does not get.
    EXPECT_EQ(ReadFile("Ticker.txt"), "Ann, typed");
    // Put back to the announced value, so that EncodeSettings gives the text the file should hold.
    settings.tx = 70;
    EXPECT_EQ(ReadFile("Ticker.ini"), OnDisk(EncodeSettings(settings)));
    EXPECT_EQ(said, "The display was lost; both files were written.\n");
    // A lost display counts as a failed run, even though both files were written.
    EXPECT_EQ(ends->exit_status, 1);
    EXPECT_EQ(questions, 0);
}


TEST_F(Ending, EndingOnRequestWritesBothFilesThenTellsTheStatus)
{
    // The order matters: the first round leaves a "Ticker.ini" behind, which the second removes to
    // make room for a directory.
    for (const bool settings_blocked : {false, true}) {
        if (settings_blocked) {
            ASSERT_TRUE(QFile::remove("Ticker.ini"));
            // A directory under the file's name makes the settings impossible to save, while the
            // message can still be written.
            ASSERT_TRUE(QDir().mkdir("Ticker.ini"));
        }
        Start();
        ends = new Ends(files.get());
        Type(settings_blocked ? QStringLiteral("Bob\n") : QStringLiteral("Ann\n"));
        testing::internal::CaptureStderr();
        // The event loop the end leaves, with the status it gives.
        QTimer::singleShot(0, files.get(), [this] { ends->EndWithoutBox(); });
        // Returns only once the queued EndWithoutBox has left the loop, so the files can be read
        // straight after it.
        const int status = QCoreApplication::exec();
        const std::string complaint = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, settings_blocked ? 1 : 0);
        EXPECT_EQ(ends->exit_status, status);
        EXPECT_EQ(ReadFile("Ticker.txt"), settings_blocked ? "Bob" : "Ann") << "the message first, always";
        EXPECT_EQ(complaint.find(QuotedPath("Ticker.ini").toStdString()) != std::string::npos, settings_blocked) << complaint;
        if (!settings_blocked) {
            EXPECT_EQ(ReadFile("Ticker.ini"), OnDisk(EncodeSettings(settings)));
        }
        EXPECT_TRUE(boxes.empty());
        // Also ends `ends`, which belongs to the files; the next round makes both anew.
        files.reset();
    }
}

}  // namespace
