// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QByteArrayList>

#include "app/run_ticker.h"

namespace {

TEST(QtArguments, OnlyOptionsInTheEqualsFormAreSplitAndValuesStayAsGiven)
{
    struct Case {
        QByteArrayList given;
        QByteArrayList expected;
    };
    const Case cases[] = {
        {{"lentavo"}, {"lentavo"}},
        {{"lentavo", "-platform=xcb"}, {"lentavo", "-platform", "xcb"}},
        {{"lentavo", "--style=Fusion", "-display=:1"}, {"lentavo", "-style", "Fusion", "-display", ":1"}},
        {{"lentavo", "-style="}, {"lentavo", "-style", ""}},
        {{"lentavo", "-title=a=b"}, {"lentavo", "-title", "a=b"}},
        // A value that looks like an option is still the value.
        {{"lentavo", "-plugin", "-style="}, {"lentavo", "-plugin", "-style="}},
        {{"lentavo", "--plugin", "--display=:2", "-style=x"}, {"lentavo", "--plugin", "--display=:2", "-style", "x"}},
        {{"lentavo", "-plugin=p", "-style=x"}, {"lentavo", "-plugin", "p", "-style", "x"}},
        // Flags take no value: the next word is an option again.
        {{"lentavo", "-reverse", "-style=x"}, {"lentavo", "-reverse", "-style", "x"}},
        // Not Qt's, or Qt's without a value: left to the command line's check.
        {{"lentavo", "--help=x", "-reverse=1", "-stylex=1"}, {"lentavo", "--help=x", "-reverse=1", "-stylex=1"}},
        // The program's own name is never an option.
        {{"-style=x"}, {"-style=x"}},
    };
    for (const Case &c : cases) {
        std::vector<QByteArray> words(c.given.begin(), c.given.end());
        std::vector<char *> argv;
        for (QByteArray &word : words)
            argv.push_back(word.data());
        const std::vector<QByteArray> out = ForQt(int(argv.size()), argv.data());
        EXPECT_EQ(QByteArrayList(out.begin(), out.end()), c.expected) << c.given.join(' ').constData();
    }
}

}  // namespace
