#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "store/message_file.h"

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
                      Decoding{"Zo\xeb \x80 \x93" "Bj\xf6rk\x94 \x81", u"Zo\u00eb \u20ac \u201cBj\u00f6rk\u201d \u0081"}));

TEST(MessageFile, WritesUtf8WithoutAByteOrderMark)
{
    EXPECT_EQ(EncodeMessage(QString::fromUtf16(u"Zo\u00eb\nA")), QByteArray("Zo\xc3\xab\nA"));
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

}  // namespace
