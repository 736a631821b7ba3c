// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The whole-file rules on each system's files: the system's own, and
// Windows', which are Qt's calls alone and so run here too.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "platform/platform.h"
#include "platform/platform_files.h"
#include "platform/win/win_files.h"
#include "store/whole_file.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

enum class Files { Systems, Windows };

class EachSystemsFiles : public ::testing::TestWithParam<Files> {
protected:
    EachSystemsFiles()
    {
        if (GetParam() == Files::Windows)
            windows = std::make_unique<StandingIn<PlatformFiles, WinFiles>>();
    }
    QString Path(const QString &name) const { return dir.filePath(name); }
    QStringList Entries() const { return QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot); }
    static QByteArray OnDisk(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }
    void Write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QTemporaryDir dir;
    std::unique_ptr<StandingIn<PlatformFiles, WinFiles>> windows;
};

TEST_P(EachSystemsFiles, WhatIsNoFileOfOursIsNeitherReadNorWrittenOver)
{
    const QString path = Path("Ticker.txt");
    QString why = "stale";
    EXPECT_EQ(ReadWholeFile(path, &why), std::nullopt);
    EXPECT_EQ(why, "") << "no file is no reason";
    EXPECT_EQ(NotAFileOfOurs(path), std::nullopt);

    const struct {
        const char *what;
        std::function<bool()> make;
        QString reason;
    } cases[] = {
        {"a folder", [&] { return QDir(dir.path()).mkdir("Ticker.txt"); }, "not a regular file"},
#ifdef Q_OS_UNIX
        // Read, either would hold the program up.
        {"a FIFO", [&] { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }, "not a regular file"},
        {"a link to a device", [&] { return QFile::link("/dev/zero", path); }, "not a regular file"},
#endif
        {"a sparse file past the limit",
         [&] {
             QFile file(path);
             return file.open(QIODevice::WriteOnly) && file.resize(largest_file + 1);
         },
         "larger than 1.5 MB"},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(c.make()) << c.what;
        const QFileInfo before(path);
        EXPECT_EQ(NotAFileOfOurs(path), c.reason) << c.what;
        EXPECT_EQ(ReadWholeFile(path, &why), std::nullopt) << c.what;
        EXPECT_EQ(why, c.reason) << c.what;
        EXPECT_EQ(WriteWholeTextFile(path, "Ann\n"), c.reason) << c.what;
        const QFileInfo after(path);
        EXPECT_EQ(after.isSymLink(), before.isSymLink()) << c.what << ": never written over";
        EXPECT_EQ(after.isDir(), before.isDir()) << c.what << ": never written over";
        EXPECT_EQ(after.size(), before.size()) << c.what << ": never written over";
        EXPECT_EQ(Entries(), QStringList{"Ticker.txt"}) << c.what << ": nothing left beside it";
        ASSERT_TRUE(after.isDir() && !after.isSymLink() ? QDir(dir.path()).rmdir("Ticker.txt") : QFile::remove(path));
    }
}

TEST_P(EachSystemsFiles, AWriteTakesTheFilesPlaceWholeOrLeavesItAsItWas)
{
    const QString path = Path("Ticker.txt");
    Write(path, "Ann\n");
#ifdef Q_OS_WIN
    const QByteArray line_end = "\r\n";
#else
    const QByteArray line_end = GetParam() == Files::Windows ? "\r\n" : "\n";
#endif

    // Asked just before the new file takes the old one's place.
    bool asked = false;
    const auto refuse = [&] {
        asked = true;
        EXPECT_EQ(OnDisk(path), "Ann\n") << "not yet replaced when asked";
        return false;
    };
    EXPECT_EQ(WriteWholeTextFile(path, "Bob\nCy\n", refuse), QString::fromLatin1(left_as_it_was_words));
    EXPECT_TRUE(asked);
    EXPECT_EQ(OnDisk(path), "Ann\n");
    EXPECT_EQ(Entries(), QStringList{"Ticker.txt"}) << "nothing left beside it";

    EXPECT_EQ(WriteWholeTextFile(path, "Bob\nCy\n", [] { return true; }), std::nullopt);
    EXPECT_EQ(OnDisk(path), "Bob" + line_end + "Cy" + line_end) << "in the system's line ends";
    EXPECT_EQ(Entries(), QStringList{"Ticker.txt"});

    // Where the file cannot be: the system's reason, and nothing made.
    const std::optional<QString> nowhere = WriteWholeTextFile(Path("gone/Ticker.txt"), "Ann\n");
    ASSERT_TRUE(nowhere);
    EXPECT_FALSE(nowhere->isEmpty());
    EXPECT_EQ(Entries(), QStringList{"Ticker.txt"});
}

INSTANTIATE_TEST_SUITE_P(On, EachSystemsFiles, ::testing::Values(Files::Systems, Files::Windows),
                         [](const ::testing::TestParamInfo<Files> &files) {
                             return files.param == Files::Windows ? "Windows" : "Systems";
                         });

}  // namespace
