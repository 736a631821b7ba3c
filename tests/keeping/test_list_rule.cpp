// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "keeping/list_rule.h"

namespace {

TEST(ListRule, TheDoubledFormOnceAndThePlaceholderKeepsTheLastList)
{
    const struct {
        const char *file;
        const char *shown;  // nullptr: the last list stays
    } cases[] = {
        // As the karaoke program draws it for a strip narrower than the text.
        {"Now: Ann - Song \xe2\x80\xa2 Next: Bob \xe2\x80\xa2 Now: Ann - Song \xe2\x80\xa2 Next: Bob \xe2\x80\xa2 ",
         "Now: Ann - Song \xe2\x80\xa2 Next: Bob"},
        {"Ann \xe2\x80\xa2 Ann \xe2\x80\xa2 ", "Ann"},
        // Once, for a wide strip: the same list.
        {"Ann \xe2\x80\xa2 Bob \xe2\x80\xa2 ", "Ann \xe2\x80\xa2 Bob"},
        {"Ann \xe2\x80\xa2 Bob \xe2\x80\xa2 \r\n", "Ann \xe2\x80\xa2 Bob"},
        // Two equal halves that do not end in the separator are the list.
        {"Ann Ann ", "Ann Ann"},
        {"AnnAnn", "AnnAnn"},
        {"Ann \xe2\x80\xa2 BobAnn \xe2\x80\xa2 Bob", "Ann \xe2\x80\xa2 BobAnn \xe2\x80\xa2 Bob"},
        // Unequal halves: nothing taken away but the last separator.
        {"Ann \xe2\x80\xa2 Bob \xe2\x80\xa2 Ann \xe2\x80\xa2 ", "Ann \xe2\x80\xa2 Bob \xe2\x80\xa2 Ann"},
        // The start's placeholder, alone or doubled.
        {"No ticker data \xe2\x80\xa2 No ticker data \xe2\x80\xa2 ", nullptr},
        {"No ticker data \xe2\x80\xa2 ", nullptr},
        {"No ticker data", nullptr},
        {"No ticker data\n", nullptr},
        // A singer's line that says it is no placeholder.
        {"No ticker data yet, Ann", "No ticker data yet, Ann"},
        // Another program's list, one name a line: as it stands.
        {"Ann\nBob\n", "Ann\nBob"},
        {"Ann\nAnn\n", "Ann\nAnn"},
        {"", ""},
        {"\xe2\x80\xa2 ", ""},
    };
    for (const auto &c : cases) {
        const auto shown = ShownList(QString::fromUtf8(c.file));
        if (!c.shown) {
            EXPECT_FALSE(shown) << c.file;
            continue;
        }
        ASSERT_TRUE(shown) << c.file;
        EXPECT_EQ(*shown, QString::fromUtf8(c.shown)) << c.file;
    }
}

}  // namespace
