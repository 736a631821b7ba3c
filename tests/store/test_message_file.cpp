// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <functional>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "store/message_file.h"
#include "store/whole_file.h"

namespace {

struct Decoding {
    QByteArray bytes;
    const char16_t *text;
};

class MessageDecoding : public ::testing::TestWithParam<Decoding> {};

TEST_P(MessageDecoding, ReadsEveryCharacterAndBothLineEnds)
{
    EXPECT_EQ(DecodeMessage(GetParam().bytes), QString::fromUtf16(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Files, MessageDecoding,
    ::testing::Values(Decoding{"", u""}, Decoding{"A\nB\n", u"A\nB\n"},
                      Decoding{"A\r\n\r\nB\r\n", u"A\n\nB\n"},
                      // A lone carriage return is no line end.
                      Decoding{"A\rB", u"A\rB"},
                      Decoding{"Zo\xc3\xab \xe2\x82\xac", u"Zo\u00eb \u20ac"},
                      Decoding{"\xef\xbb\xbfZo\xc3\xab", u"Zo\u00eb"},
                      // Not UTF-8: an older file in Windows-1252.
                      Decoding{"Zo\xeb \x80 \x93" "Bj\xf6rk\x94 \x81", u"Zo\u00eb \u20ac \u201cBj\u00f6rk\u201d \u0081"},
                      // Both in one file: the valid UTF-8 stays UTF-8, byte by byte the rest
                      // is Windows-1252 (a surrogate's encoding, a lone lead byte at the end).
                      Decoding{"Zo\xc3\xab \xed\xa0\x80 Zo\xeb \xf0\x9f\x8e\xa4\xc3", u"Zo\u00eb \u00ed\u00a0\u20ac Zo\u00eb \U0001f3a4\u00c3"},
                      // Windows-1252 to the last byte, which alone looks like UTF-8 begun.
                      Decoding{"Zo\xeb", u"Zo\u00eb"},
                      // An overlong form and a sequence cut short are not UTF-8 either.
                      Decoding{"\xef\xbb\xbf\xc0\xaf \xe2\x82 \xe2\x82\xac", u"\u00c0\u00af \u00e2\u201a \u20ac"},
                      // "Unicode" as Windows editors save it: UTF-16 after a byte-order
                      // mark, little- or big-endian, with a character beyond the BMP.
                      Decoding{QByteArray("\xff\xfe" "Z\0o\0\xeb\0\r\0\n\0" "A\0<\xd8\xa4\xdf", 18),
                               u"Zo\u00eb\nA\U0001f3a4"},
                      Decoding{QByteArray("\xfe\xff\0Z\0o\0\xeb\0\r\0\n\0" "A\xd8<\xdf\xa4", 18),
                               u"Zo\u00eb\nA\U0001f3a4"},
                      Decoding{QByteArray("\xff\xfe", 2), u""},
                      // What is not UTF-16 shows as U+FFFD, never as a NUL: unpaired
                      // surrogates, a NUL, a last odd byte.
                      Decoding{QByteArray("\xff\xfe\x00\xdc" "A\0\x00\xd8\0\0" "B\0C", 13),
                               u"\ufffdA\ufffd\ufffdB\ufffd"}));

TEST(MessageFile, KeepsTheEditorsTextWithoutTheLineEndsAfterItsLastLine)
{
    // The editor's full text ends in one line feed more than its lines.
    const struct {
        QString full;
        QString kept;
    } cases[] = {
        {"Ann\nBob\n", "Ann\nBob"},
        {"Ann\nBob\n\n\n", "Ann\nBob"},
        {"\n\nA\n\nB\n\n", "\n\nA\n\nB"},
        // A carriage return is no line end of the editor's.
        {"A\r\n\r\n", "A\r\n\r"},
        // Nothing but line ends, as typed into an empty editor, is kept.
        {"\n", ""},
        {"\n\n\n", "\n\n"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MessageToKeep(c.full), c.kept) << c.full.toStdString();
}

TEST(MessageFile, WritesUtf8WithoutAByteOrderMark)
{
    EXPECT_EQ(EncodeMessage(QString::fromUtf16(u"Zo\u00eb\nA")), QByteArray("Zo\xc3\xab\nA"));
}

TEST(MessageFile, TheBytesKeepNoMoreRoomThanTheyTake)
{
    // The bytes of the message on disk are kept for as long as it runs.
    for (const QString &entry : {QStringLiteral("Singer - A Song\n"), QString::fromUtf16(u"\u05d3\u05d5\u05d3\n")}) {
        const QByteArray bytes = EncodeMessage(entry.repeated(10'000));
        EXPECT_LE(bytes.capacity(), bytes.size() + 64) << qPrintable(entry);
    }
}

class MessageFileOnDisk : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(MessageFileOnDisk, RoundTripsThroughTheFile)
{
    const QString text = QString::fromUtf16(u"\nWelcome\u00a0all\n\nZo\u00eb");
    EXPECT_EQ(SaveMessage(text, Path("Ticker.txt")), std::nullopt);
    EXPECT_EQ(LoadMessage(Path("Ticker.txt")), text);

    QFile file(Path("Ticker.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
#ifdef Q_OS_WIN
    EXPECT_EQ(file.readAll(), EncodeMessage(text).replace("\n", "\r\n"));
#else
    EXPECT_EQ(file.readAll(), EncodeMessage(text));
#endif
}

TEST_F(MessageFileOnDisk, MissingOrDirectoryIsUnreadable)
{
    EXPECT_EQ(LoadMessage(Path("Ticker.txt")), std::nullopt);
    ASSERT_TRUE(QDir(dir.path()).mkdir("Ticker.txt"));
    EXPECT_EQ(LoadMessage(Path("Ticker.txt")), std::nullopt);
}

TEST_F(MessageFileOnDisk, AFailedSaveSaysWhyAndLeavesNothingBehind)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("Ticker.txt"));
    const auto error = SaveMessage("text", Path("Ticker.txt"));
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"Ticker.txt"});
    EXPECT_TRUE(QDir(Path("Ticker.txt")).isEmpty());
}

TEST_F(MessageFileOnDisk, WhateverIsReadCanBeSavedAndReadAgain)
{
    const auto utf16 = [](const QString &text) {
        return QByteArray("\xff\xfe") + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    };
    struct Longest {
        const char *what;
        QByteArray bytes;
    };
    // Each as long as a message may be, in characters.
    const Longest cases[] = {
        // Grows by half in UTF-8.
        {"Windows-1252", QByteArray(largest_message, '\xeb')},
        {"Windows-1252 lines", QByteArray("\xeb\xeb\r\n").repeated(largest_message / 3)},
        {"UTF-16", utf16(QString(largest_message, QChar(0x4e2d)))},
        {"UTF-16 lines", utf16(QStringLiteral("\u4e2d\u4e2d\n").repeated(largest_message / 3))},
        {"UTF-8, three bytes each", QString(largest_message, QChar(0x4e2d)).toUtf8()},
    };
    const QString path = Path("Ticker.txt");
    for (const Longest &c : cases) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        QString why;
        const std::optional<QString> read = LoadMessage(path, &why);
        ASSERT_TRUE(read) << c.what << ": " << why.toStdString();
        EXPECT_EQ(SaveMessage(*read, path), std::nullopt) << c.what;
        EXPECT_EQ(LoadMessage(path), read) << c.what;
    }
    // One character more is no message, whatever its size in bytes.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(largest_message + 1, 'x'));
    file.close();
    QString why;
    EXPECT_EQ(LoadMessage(path, &why), std::nullopt);
    EXPECT_EQ(why, "longer than 524,288 characters");
}

TEST_F(MessageFileOnDisk, OnlyRegularFilesOfAMessagesSizeAreReadOrWrittenOver)
{
    const QString path = Path("Ticker.txt");
    QString why = "stale";
    EXPECT_EQ(ReadWholeFile(path, &why), std::nullopt);
    EXPECT_EQ(why, "") << "no file is no reason";

    struct Case {
        const char *what;
        std::function<void()> make;
        QString reason;
    };
    const Case cases[] = {
        {"a directory", [&] { ASSERT_TRUE(QDir(dir.path()).mkdir("Ticker.txt")); }, "not a regular file"},
#ifdef Q_OS_UNIX
        {"a link to a device", [&] { ASSERT_TRUE(QFile::link("/dev/zero", path)); }, "not a regular file"},
#endif
        {"a sparse file past the limit",
         [&] {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             ASSERT_TRUE(file.resize(largest_file + 1));
         },
         "larger than 1.5 MB"},
    };
    for (const Case &c : cases) {
        c.make();
        const QFileInfo before(path);
        EXPECT_EQ(ReadWholeFile(path, &why), std::nullopt) << c.what;
        EXPECT_EQ(why, c.reason) << c.what;
        EXPECT_EQ(LoadMessage(path), std::nullopt) << c.what;
        EXPECT_EQ(SaveMessage("text", path), c.reason) << c.what;
        const QFileInfo after(path);
        EXPECT_EQ(after.isSymLink(), before.isSymLink()) << c.what << ": never written over";
        EXPECT_EQ(after.size(), before.size()) << c.what << ": never written over";
        ASSERT_TRUE(QFileInfo(path).isDir() ? QDir(dir.path()).rmdir("Ticker.txt") : QFile::remove(path));
    }
    EXPECT_EQ(SaveMessage(QString(largest_message + 1, u'x'), path), "longer than 524,288 characters")
        << "nor written that long";
    EXPECT_FALSE(QFileInfo::exists(path));
}

// The reason the system gave, not Qt's "Unknown error": a full disk, on a
// small file system of the test's own.
TEST_F(MessageFileOnDisk, AFullDiskIsNamedAsSuch)
{
    const QString mount = Path("small");
    ASSERT_TRUE(QDir(dir.path()).mkdir("small"));
    QProcess mounting;
    mounting.start("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", mount});
    if (!mounting.waitForFinished(10000) || mounting.exitStatus() != QProcess::NormalExit || mounting.exitCode() != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root): " << mounting.readAllStandardError().toStdString();
    struct Unmount {
        QString at;
        ~Unmount() { QProcess::execute("umount", {at}); }
    } unmount{mount};
    const QString path = mount + "/Ticker.txt";
    EXPECT_EQ(SaveMessage("Ann", path), std::nullopt);
    {
        QFile filler(mount + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) > 0) {
        }
    }
    EXPECT_EQ(SaveMessage(QString(40'000, u'B'), path), QString("No space left on device"));
    EXPECT_EQ(LoadMessage(path), "Ann") << "the old file is kept";
}

}  // namespace
