// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "store/pikaraoke_answer.h"

namespace {

TEST(PiKaraokeAnswer, AQueueIsAnArrayOfSongsWithTheirSingers)
{
    struct Case {
        const char *what;
        QByteArray body;
        std::optional<QStringList> singers;
    };
    const QByteArray song = R"({"user": "Sally", "file": "/songs/a.mp4", "title": "Song", "semitones": 0})";
    const QByteArray large = "[" + (song + ",").repeated(1024 * 1024 / song.size()) + song + "]";
    const Case cases[] = {
        {"as PiKaraoke answers", "[" + song + R"(, {"user": "Tom", "file": "b", "title": "B", "semitones": -2}])",
         QStringList{"Sally", "Tom"}},
        {"empty", "[]", QStringList{}},
        {"blanks around it", " \n[ ]\n", QStringList{}},
        {"the empty body", "", std::nullopt},
        {"not JSON", "<html><body>Internal Server Error</body></html>", std::nullopt},
        {"cut short", "[" + song.left(20), std::nullopt},
        {"not an array", R"({"user": "Sally"})", std::nullopt},
        {"a song that is no object", R"(["Sally"])", std::nullopt},
        {"no user", R"([{"title": "Song"}])", std::nullopt},
        {"a user that is no string", R"([{"user": 7}])", std::nullopt},
        {"a null user", R"([{"user": null}])", std::nullopt},
        {"over 1 MB", large, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QueueSingers(c.body), c.singers) << c.what;
}

TEST(PiKaraokeAnswer, NowPlayingNamesTheSingerOrNull)
{
    struct Case {
        const char *what;
        QByteArray body;
        std::optional<std::optional<QString>> singing;
    };
    const Case cases[] = {
        {"a singer", R"({"now_playing": "Song", "now_playing_user": "Bob", "is_paused": false})",
         std::optional<QString>(QStringLiteral("Bob"))},
        {"null: nobody sings", R"({"now_playing": null, "now_playing_user": null, "up_next": null})",
         std::optional<QString>()},
        {"the empty body", "", std::nullopt},
        {"not JSON", "Starting", std::nullopt},
        {"no such key", R"({"now_playing": "Song"})", std::nullopt},
        {"a user that is no string", R"({"now_playing_user": ["Bob"]})", std::nullopt},
        {"an array", R"([{"now_playing_user": "Bob"}])", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NowSinging(c.body), c.singing) << c.what;
}

TEST(PiKaraokeAnswer, OnlyAnHttpAddressOfAHostIsAsked)
{
    struct Case {
        const char *address;
        const char *root;  // nothing: refused
    };
    const Case cases[] = {
        {"http://127.0.0.1:5555", "http://127.0.0.1:5555"},
        {" http://192.168.1.20:5555/ ", "http://192.168.1.20:5555"},
        {"HTTPS://karaoke.lan", "https://karaoke.lan"},
        {"http://[::1]:5555", "http://[::1]:5555"},
        {"127.0.0.1:5555", nullptr},
        {"file:///etc/passwd", nullptr},
        {"ftp://127.0.0.1:5555", nullptr},
        {"http://user:secret@127.0.0.1:5555", nullptr},
        {"http://127.0.0.1:5555/get_queue", nullptr},
        {"http://127.0.0.1:5555/?next=http://elsewhere", nullptr},
        {"http://127.0.0.1:5555/#top", nullptr},
        {"http://", nullptr},
        {"", nullptr},
    };
    for (const Case &c : cases) {
        const auto root = PiKaraokeRoot(QString::fromUtf8(c.address));
        if (c.root)
            EXPECT_EQ(root, QUrl(QString::fromUtf8(c.root))) << c.address;
        else
            EXPECT_EQ(root, std::nullopt) << c.address;
    }
}

}  // namespace
