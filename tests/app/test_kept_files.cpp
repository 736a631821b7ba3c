/*
 * Tests how the message and the settings are kept in "Ticker.txt" and "Ticker.ini", with members
 * of the fixture standing in for the windows. Start hands over callbacks that read `message` and
 * `settings` and one that puts a text from disk into `message`, so a test plays the host by
 * assigning to these members. Own saves are forced and waited for through Save, while a change by
 * another program is only noticed when the event loop runs, hence the SpinUntil calls. What a test
 * lays out in the folder before Start counts as already known.
 */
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
#include <gtest/gtest.h>

#include "app/kept_files.h"
#include "app/message_boxes.h"
#include "folder_helpers.h"
#include "store/settings_file.h"

namespace {

// The keeper with a message and settings of its own instead of windows, in a
// scratch working directory; boxes are answered with `answer`.
class Keeper : public InScratchFolder {
protected:
    void SetUp() override
    {
        InScratchFolder::SetUp();
        answer = QMessageBox::Save;
    }
    void TearDown() override
    {
        // Goes first, while the scratch folder and the members its callbacks use still exist.
        files.reset();
        InScratchFolder::TearDown();
    }
    void Start()
    {
        files = std::make_unique<KeptFiles>(
            nullptr, KeptFiles::Sources{[this] { return message; }, [this] { return settings; },
                                        [this](const QString &text) { message = text + u'\n'; }});
    }
    void Save()
    {
        files->AutoSave();
        // Without the wait, a test could read the file before the save has finished.
        files->WaitForSaves();
    }

    QString message = QStringLiteral("Ann\n");
    TickerSettings settings;
    std::unique_ptr<KeptFiles> files;
};

TEST_F(Keeper, SavesOnlyTheFileThatChanged)
{
    Start();
    Save();
    EXPECT_EQ(ReadFile("Ticker.txt"), "<missing>") << "what the start shows is taken as on disk";
    EXPECT_EQ(ReadFile("Ticker.ini"), "<missing>");

    // The line feeds at the end are not written: "Ann\nBob\n\n" is stored as "Ann\nBob".
    message = QStringLiteral("Ann\nBob\n\n");
    Save();
    EXPECT_EQ(ReadFile("Ticker.txt"), "Ann\nBob");
    EXPECT_EQ(ReadFile("Ticker.ini"), "<missing>");

    const QDateTime written = QFileInfo("Ticker.txt").lastModified();
    // The condition is never true, so this only lets time pass; a second write of the message
    // would then show a later time.
    SpinUntil([] { return false; }, 50);
    settings.tx = 70;
    Save();
    EXPECT_EQ(ReadFile("Ticker.ini"), EncodeSettings(settings));
    EXPECT_EQ(QFileInfo("Ticker.txt").lastModified(), written) << "the message is not written again";
}

TEST_F(Keeper, AnOutsideChangeIsTakenOrAskedAbout)
{
    struct Case {
        QString typed;  // null: nothing typed since the start
        QMessageBox::StandardButton answer;
        QString editor_after;
        QByteArray file_after;
        size_t boxes;
    };
    // The other program's line ends differ from the editor's: the text is taken with plain line
    // feeds, yet the file keeps its CR LF unless the host's own text is saved over it.
    const QByteArray other = "Bob\r\nCarol\r\n";
    // With unsaved typing, Save keeps the editor's text and writes it over the change, while
    // Discard takes the other program's list and leaves the file alone.
    const Case cases[] = {
        // The editor's full text ends in one more line feed than its content.
        {{}, QMessageBox::Save, "Bob\nCarol\n\n", other, 0},
        {"Ann, typed\n", QMessageBox::Save, "Ann, typed\n", "Ann, typed", 1},
        {"Ann, typed\n", QMessageBox::Discard, "Bob\nCarol\n\n", other, 1},
        // Typed exactly what the other program wrote: nothing to choose.
        {"Bob\nCarol\n", QMessageBox::Save, "Bob\nCarol\n", other, 0},
    };
    for (const Case &c : cases) {
        ReplaceFile("Ticker.txt", "Ann");
        message = QStringLiteral("Ann\n");
        boxes.clear();
        answer = c.answer;
        Start();
        // Typed only after Start, so that "Ann" is the agreed text and this differs from it.
        if (!c.typed.isNull())
            message = c.typed;
        ReplaceFile("Ticker.txt", other);
        EXPECT_TRUE(SpinUntil([&] { return message == c.editor_after && boxes.size() == c.boxes; }))
            << message.toStdString();
        files->WaitForSaves();
        EXPECT_TRUE(SpinUntil([&] { return ReadFile("Ticker.txt") == c.file_after; }))
            << ReadFile("Ticker.txt").toStdString();
        if (!boxes.empty()) {
            EXPECT_EQ(boxes[0].title, "Ticker.txt changed");
        }
        files.reset();
    }
}

TEST_F(Keeper, EndingOnRequestWritesBothFilesThenTellsTheStatus)
{
    // The unblocked round comes first because it creates the "Ticker.ini" that the blocked round
    // replaces with a directory.
    for (const bool settings_blocked : {false, true}) {
        if (settings_blocked) {
            ASSERT_TRUE(QFile::remove("Ticker.ini"));
            ASSERT_TRUE(QDir().mkdir("Ticker.ini"));
        }
        Start();
        message = settings_blocked ? QStringLiteral("Bob\n") : QStringLiteral("Ann\n");
        testing::internal::CaptureStderr();
        // The event loop the end leaves, with the status it gives.
        QTimer::singleShot(0, files.get(), [this] { files->EndWithoutBox(); });
        const int status = QCoreApplication::exec();
        const std::string complaint = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, settings_blocked ? 1 : 0);
        EXPECT_EQ(files->exit_status, status);
        EXPECT_EQ(ReadFile("Ticker.txt"), settings_blocked ? "Bob" : "Ann") << "the message first, always";
        // The complaint has to name the settings file exactly when its save failed.
        EXPECT_EQ(complaint.find("\"Ticker.ini\"") != std::string::npos, settings_blocked) << complaint;
        if (!settings_blocked) {
            EXPECT_EQ(ReadFile("Ticker.ini"), EncodeSettings(settings));
        }
        EXPECT_TRUE(boxes.empty());
        files.reset();
    }
}

}  // namespace
