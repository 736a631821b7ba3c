// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "keeping/next_singers.h"

namespace {

// Ana, Bob, Cy, Dee, Eve at positions 0 to 4, ids 10 to 14, with these
// songs waiting.
std::vector<RotationSinger> Rotation(const std::vector<int> &unplayed)
{
    // At most five counts may be passed, since entry i takes names[i].
    const char *names[] = {"Ana", "Bob", "Cy", "Dee", "Eve"};
    std::vector<RotationSinger> rotation;
    // Ids start at 10 and positions at 0, so one taken for the other picks the wrong singer and
    // fails a case. Rotation({1, 0, 2}) gives Ana (10) one song, Bob (11) none and Cy (12) two.
    for (size_t i = 0; i < unplayed.size(); ++i)
        rotation.push_back({qint64(10 + i), QString::fromLatin1(names[i]), qint64(i), unplayed[i]});
    return rotation;
}

TEST(NextSingers, FromTheRotationAfterTheCurrentSingerRoundAgain)
{
    struct Case {
        const char *what;
        std::vector<RotationSinger> rotation;
        qint64 current;
        int wanted;
        const char *text;
    };
    // The swap leaves the positions alone: the vector reads Dee, Bob, Cy, Ana, Eve with positions
    // 3, 1, 2, 0, 4. After Bob, vector order would name Cy and Ana, position order names Cy and
    // Dee.
    std::vector<RotationSinger> shuffled = Rotation({1, 1, 1, 1, 1});
    std::swap(shuffled[0], shuffled[3]);
    std::vector<RotationSinger> gapped = Rotation({1, 1, 1});
    // Ana now stands last, at 7 after Bob's 1 and Cy's 2. With Cy current the next higher position
    // is Ana's, then the round starts again at Bob.
    gapped[0].position = 7;  // positions need not run 0, 1, 2
    const Case cases[] = {
        {"the order", Rotation({1, 1, 1, 1, 1}), 10, 3, "Now singing: Ana \u2022 Up next: 1) Bob 2) Cy 3) Dee"},
        {"the wrap after the current singer", Rotation({1, 1, 1, 1, 1}), 13, 3,
         "Now singing: Dee \u2022 Up next: 1) Eve 2) Ana 3) Bob"},
        {"by position, not by the order read", shuffled, 11, 2, "Now singing: Bob \u2022 Up next: 1) Cy 2) Dee"},
        {"positions with gaps", gapped, 12, 3, "Now singing: Cy \u2022 Up next: 1) Ana 2) Bob"},
        {"nothing waiting: left out, and out of the numbering", Rotation({1, 0, 2, 0, 1}), 14, 3,
         "Now singing: Eve \u2022 Up next: 1) Ana 2) Cy"},
        {"the current singer sings whatever their songs say", Rotation({0, 1, 1, 1, 1}), 10, 1,
         "Now singing: Ana \u2022 Up next: 1) Bob"},
        {"the current singer is not next again", Rotation({3, 1}), 10, 5, "Now singing: Ana \u2022 Up next: 1) Bob"},
        {"fewer than wanted", Rotation({1, 1, 1}), 11, 20, "Now singing: Bob \u2022 Up next: 1) Cy 2) Ana"},
        {"nobody current: from the start", Rotation({0, 1, 1, 1}), -1, 2, "Up next: 1) Bob 2) Cy"},
        {"a current id not in the rotation is nobody", Rotation({1, 1}), 99, 3, "Up next: 1) Ana 2) Bob"},
        {"nobody waiting", Rotation({0, 0, 0}), 12, 3, "Now singing: Cy \u2022 Up next: nobody yet"},
        {"an empty rotation", {}, -1, 3, "Up next: nobody yet"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SingersText(FromRotation(c.rotation, c.current, c.wanted)), QString::fromUtf8(c.text)) << c.what;
}

TEST(NextSingers, FromAQueueOfSongsEachSingerOnceByTheirFirstSong)
{
    struct Case {
        const char *what;
        QStringList songs;
        // Without a value the line has no "Now singing" part at all.
        std::optional<QString> now;
        int wanted;
        const char *text;
    };
    // Unlike in a rotation, the singer now is not left out of what follows: a song of Bob's still
    // waiting puts Bob first again. Repeats go by the trimmed name, so " Sally" and "Sally  " are
    // one singer, and an empty name takes no number.
    const Case cases[] = {
        {"in play order", {"Sally", "Tom", "Ana"}, "Bob", 3, "Now singing: Bob \u2022 Up next: 1) Sally 2) Tom 3) Ana"},
        {"two songs in a row, one singer", {"Sally", "Sally", "Tom", "Sally", "Ana"}, "Bob", 3,
         "Now singing: Bob \u2022 Up next: 1) Sally 2) Tom 3) Ana"},
        {"at most as many as wanted", {"Sally", "Tom", "Ana", "Cy"}, std::nullopt, 2, "Up next: 1) Sally 2) Tom"},
        {"the singer now may have another song", {"Bob", "Tom"}, "Bob", 3,
         "Now singing: Bob \u2022 Up next: 1) Bob 2) Tom"},
        {"one singer however the blanks fall; no name, nobody", {" Sally", "Sally  ", "", "Tom"}, std::nullopt, 3,
         "Up next: 1) Sally 2) Tom"},
        {"nobody singing, nobody waiting", {}, std::nullopt, 3, "Up next: nobody yet"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SingersText(FromQueue(c.songs, c.now, c.wanted)), QString::fromUtf8(c.text)) << c.what;
}

TEST(NextSingers, ANameIsOneLineOfPlainText)
{
    // The line feed, the tab and the carriage return with its line feed each become one space. The
    // markup must come through letter for letter, neither interpreted nor escaped.
    const NextSingers singers{QStringLiteral("Bob\n<b>&amp;"), {QStringLiteral("Sa\tlly\r\nB.")}};
    EXPECT_EQ(SingersText(singers), QStringLiteral("Now singing: Bob <b>&amp; \u2022 Up next: 1) Sa lly B."));
}

}  // namespace
