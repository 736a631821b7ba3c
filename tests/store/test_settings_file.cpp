// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <tuple>
#include <gtest/gtest.h>

#include "store/settings_file.h"
#include "store/utf8_bytes.h"

namespace {

TickerSettings With(int x, int y, int tx, int ty, int tw, int th, const char *tf)
{
    TickerSettings settings;
    std::tie(settings.x, settings.y, settings.tx, settings.ty, settings.tw, settings.th) = std::tie(x, y, tx, ty, tw, th);
    settings.tf = QString::fromUtf8(tf);
    return settings;
}

const TickerSettings defaults;

TEST(SettingsFile, WritesTheNineLines)
{
    EXPECT_EQ(EncodeSettings(With(-8, 0, 10, -1200, 1920, 80, "off")),
              "[Settings]\n"
              "windowpos x = -8\n"
              "windowpos y = 0\n"
              "tickerpos x = 10\n"
              "tickerpos y = -1200\n"
              "ticker width = 1920\n"
              "ticker height = 80\n"
              "ticker frame = off\n"
              "\n");
}

TEST(SettingsFile, ReadsBackWhatItWrote)
{
    for (const TickerSettings &s : {defaults, With(-8, 0, 10, -1200, 1920, 80, "off"),
                                    With(100000, -100000, 0, 0, 1, 100000, "OFF")})
        EXPECT_EQ(DecodeSettings(EncodeSettings(s)), s);
}

TEST(SettingsFile, AFollowedListIsOneMoreLineAndReadsBackAsWritten)
{
    const TickerSettings without = With(-8, 0, 10, -1200, 1920, 80, "off");
    TickerSettings followed = without;
    followed.list_file = QStringLiteral("/home/host/.local/share/karaoke/ticker.txt");
    // The nine lines, and the list's before the empty line.
    EXPECT_EQ(EncodeSettings(followed),
              EncodeSettings(without).chopped(1) + "list file = /home/host/.local/share/karaoke/ticker.txt\n\n");
    // Names as hosts have them: relative, Windows', with blanks, ";", "="
    // and bytes that are not UTF-8.
    for (const QByteArray &path : {QByteArray("rotation.txt"), QByteArray("C:\\Users\\Host\\KJ ; list=1.txt"),
                                  QByteArray("../lists/Zo\xc3\xab\xff.txt"), QByteArray(5000, 'p')}) {
        followed.list_file = KeptText(path);
        const QByteArray file = EncodeSettings(followed);
        EXPECT_TRUE(file.contains("\nlist file = " + path + "\n")) << path.constData();
        EXPECT_EQ(DecodeSettings(file), followed) << path.constData();
        EXPECT_EQ(EncodeSettings(DecodeSettings(file)), file) << path.constData();
    }
    EXPECT_EQ(DecodeSettings("[Settings]\nList File =  rotation.txt \n").list_file, "rotation.txt");
    EXPECT_EQ(DecodeSettings("[Other]\nlist file = rotation.txt\n").list_file, "") << "only its own section";
}

TEST(SettingsFile, AKaraokeProgramsRotationIsTwoMoreLinesOneListAtATime)
{
    const TickerSettings without = With(-8, 0, 10, -1200, 1920, 80, "off");
    TickerSettings openkj = without;
    openkj.list_openkj = QStringLiteral("C:\\Users\\Host\\AppData\\Local\\OpenKJ\\OpenKJ\\openkj.sqlite");
    openkj.list_singers = 5;
    EXPECT_EQ(EncodeSettings(openkj),
              EncodeSettings(without).chopped(1)
                  + "list openkj = C:\\Users\\Host\\AppData\\Local\\OpenKJ\\OpenKJ\\openkj.sqlite\n"
                    "list singers = 5\n\n");
    TickerSettings pikaraoke = without;
    pikaraoke.list_pikaraoke = QStringLiteral("http://192.168.1.20:5555");
    EXPECT_EQ(EncodeSettings(pikaraoke),
              EncodeSettings(without).chopped(1) + "list pikaraoke = http://192.168.1.20:5555\nlist singers = 3\n\n");
    for (const TickerSettings &s : {openkj, pikaraoke})
        EXPECT_EQ(DecodeSettings(EncodeSettings(s)), s);
    // The number alone is no list, and is not written without one.
    TickerSettings only_number = without;
    only_number.list_singers = 7;
    EXPECT_EQ(EncodeSettings(only_number), EncodeSettings(without));

    struct Case {
        const char *what;
        QByteArray file;
        const char *file_list, *openkj_list, *pikaraoke_list;
        int singers;
    };
    const Case cases[] = {
        {"the last list named counts", "[Settings]\nlist openkj = a.sqlite\nlist file = b.txt\n", "b.txt", "", "", 3},
        {"whichever it is", "[Settings]\nlist file = b.txt\nLIST PIKARAOKE = http://pi:5555\n", "", "",
         "http://pi:5555", 3},
        {"1 to 20 singers", "[Settings]\nlist openkj = a.sqlite\nlist singers = 20\n", "", "a.sqlite", "", 20},
        {"more keeps the default", "[Settings]\nlist openkj = a.sqlite\nlist singers = 21\n", "", "a.sqlite", "", 3},
        {"none keeps the default", "[Settings]\nlist openkj = a.sqlite\nlist singers = 0\n", "", "a.sqlite", "", 3},
        {"nor does a word", "[Settings]\nlist singers = three\n", "", "", "", 3},
    };
    for (const Case &c : cases) {
        const TickerSettings read = DecodeSettings(c.file);
        EXPECT_EQ(read.list_file, QString::fromUtf8(c.file_list)) << c.what;
        EXPECT_EQ(read.list_openkj, QString::fromUtf8(c.openkj_list)) << c.what;
        EXPECT_EQ(read.list_pikaraoke, QString::fromUtf8(c.pikaraoke_list)) << c.what;
        EXPECT_EQ(read.list_singers, c.singers) << c.what;
    }
}

// Only the exact text "OFF" removes the ticker's frame.
TEST(SettingsFile, OnlyOffRemovesTheFrame)
{
    EXPECT_FALSE(TickerFramed(QStringLiteral("OFF")));
    for (const char *flag : {"ON", "off", "Off", "OFF ", " OFF", "", "OFF ; for the show"})
        EXPECT_TRUE(TickerFramed(QString::fromUtf8(flag))) << flag;
}

TEST(SettingsFile, AnyFlagOnOneLineReadsBackExactlyAsWritten)
{
    const QByteArray flags[] = {
        "OFF", "off", "ON", "",
        // inih's own buffer holds 199 bytes of a line.
        QByteArray(184, 'x'), QByteArray(185, 'x'), QByteArray(5000, 'y'),
        // What follows the cut of a long line is no line of its own.
        QByteArray(190, 'a') + " tickerpos x = 7",
        // Inline comments, separators and sections are the flag's text.
        ";x", "a ;b", "a;b", "# c", "a = b", "=", ":x", "[Other]", "OFF ; for the show",
        // Any bytes, UTF-8 or not.
        "Zo\xc3\xab", "\xff", "a\xc3", "\xe2\x82", "\xed\xa0\x80", "\xc0\xaf", "\x80\xc3\xab\xfe",
        "tab\there", "cr\rinside",
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("Ticker.ini");
    for (const QByteArray &flag : flags) {
        const QByteArray file = "[Settings]\nticker frame = " + flag + "\n";
        const TickerSettings read = DecodeSettings(file);
        EXPECT_EQ(read.tx, defaults.tx) << flag.constData();
        EXPECT_EQ(EncodeSettings(read), EncodeSettings(With(100, 100, 10, 10, 400, 40, "")).replace(
                                            "ticker frame = \n", "ticker frame = " + flag + '\n'))
            << flag.constData();
        // And again, through the file, as each save and the next start do.
        ASSERT_EQ(SaveSettings(read, path), std::nullopt);
        EXPECT_EQ(LoadSettings(path), read) << flag.constData();
        EXPECT_EQ(EncodeSettings(LoadSettings(path)), EncodeSettings(read)) << flag.constData();
    }
    EXPECT_EQ(DecodeSettings("[Settings]\nticker frame = OFF ; for the show\n").tf,
              QStringLiteral("OFF ; for the show"))
        << "not off: only OFF is";
    EXPECT_EQ(DecodeSettings("[Settings]\nticker frame = Zo\xc3\xab\n").tf, QStringLiteral(u"Zo\u00eb"));
}

TEST(SettingsFile, TheLongestFlagThatFitsTheFileReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Ticker.ini");
    TickerSettings longest = With(-100000, -100000, -100000, -100000, 100000, 100000, "");
    longest.tf = KeptText(QByteArray(longest_flag, '\xff'));
    ASSERT_EQ(SaveSettings(longest, path), std::nullopt);
    EXPECT_EQ(LoadSettings(path), longest);
}

struct Reading {
    const char *name;
    QByteArray file;
    TickerSettings expected;
};

class SettingsReading : public ::testing::TestWithParam<Reading> {};

TEST_P(SettingsReading, TakesWhatIsGoodAndKeepsTheDefaultsForTheRest)
{
    EXPECT_EQ(DecodeSettings(GetParam().file), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsReading,
    ::testing::Values(
        Reading{"KeyCaseAndSpacing",
                "[Settings]\nWindowPos X=1\nWINDOWPOS Y   =   2  \ntickerpos x: 3\ntickerpos y = 4\n"
                "ticker width = 500\nticker height = 60\nticker frame =  OFF  \n",
                With(1, 2, 3, 4, 500, 60, "OFF")},
        Reading{"FlagVerbatim", "[Settings]\nticker frame = off\n", With(100, 100, 10, 10, 400, 40, "off")},
        Reading{"WindowsFileWithBomAndComments",
                "\xef\xbb\xbf; saved on Windows\r\n[Settings]\r\n# positions\r\nwindowpos x = -20\r\n"
                "ticker frame = OFF\r\n\r\n",
                With(-20, 100, 10, 10, 400, 40, "OFF")},
        Reading{"SectionNameMustMatchExactly", "[settings]\nwindowpos x = 1\n", defaults},
        Reading{"OtherSectionsIgnored", "[Other]\nwindowpos x = 1\n[Settings]\nwindowpos y = 2\n",
                With(100, 2, 10, 10, 400, 40, "ON")},
        Reading{"NoSection", "windowpos x = 1\n", defaults},
        Reading{"Empty", "", defaults},
        Reading{"NotNumbers",
                "[Settings]\nwindowpos x = abc\nwindowpos y = 1.5\ntickerpos x =\ntickerpos y = 12px\n"
                "ticker width = 0x10\nticker height = 50\n",
                With(100, 100, 10, 10, 400, 50, "ON")},
        Reading{"OutOfRange",
                "[Settings]\nwindowpos x = 100001\nwindowpos y = -100001\ntickerpos x = 99999999999\n"
                "ticker width = 0\nticker height = -40\n",
                defaults},
        Reading{"GarbageLinesSpoilOnlyThemselves",
                "[Settings]\nthis is not ini\nticker width = 640\n\x01\x02\nticker height = 48\n",
                With(100, 100, 10, 10, 640, 48, "ON")}),
    [](const ::testing::TestParamInfo<Reading> &c) { return std::string(c.param.name); });

TEST(SettingsFile, OnlyARegularFileIsRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Ticker.ini");
    EXPECT_EQ(LoadSettings(path), defaults);
    ASSERT_TRUE(QDir(dir.path()).mkdir("Ticker.ini"));
    EXPECT_EQ(LoadSettings(path), defaults);
    EXPECT_TRUE(SaveSettings(defaults, path).has_value());
    ASSERT_TRUE(QDir(dir.path()).rmdir("Ticker.ini"));

    const TickerSettings stored = With(5, 6, 7, 8, 90, 30, "OFF");
    EXPECT_EQ(SaveSettings(stored, path), std::nullopt);
    EXPECT_EQ(LoadSettings(path), stored);
}

}  // namespace
