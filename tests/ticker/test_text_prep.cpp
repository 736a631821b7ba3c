// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "ticker/text_prep.h"
#include "ticker_build_config.h"

namespace {

struct Case {
    const char16_t *input;
    const char16_t *trimmed;
    const char16_t *cleaned;
};

class TextPrep : public ::testing::TestWithParam<Case> {};

TEST_P(TextPrep, TrimsAndCleans)
{
    const Case &c = GetParam();
    const QString input = QString::fromUtf16(c.input);
    EXPECT_EQ(TrimTrailingNewlines(input), QString::fromUtf16(c.trimmed));
    EXPECT_EQ(StringClean(input), QString::fromUtf16(c.cleaned));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextPrep,
    ::testing::Values(
        // The editor's full text of two lines.
        Case{u"Line one\nLine two\n", u"Line one\nLine two", u"Line one     Line two"},
        // An empty editor: the first character is never trimmed.
        Case{u"\n", u"\n", u"     "},
        Case{u"\n\n\n", u"\n", u"     "},
        Case{u"", u"", u""},
        // Blank lines at the start and in the middle stay.
        Case{u"\n\nA\n\nB\n\n", u"\n\nA\n\nB", u"          A          B"},
        // A carriage return stops the trimming, then is dropped.
        Case{u"A\r\n\r\n", u"A\r\n\r", u"A     "},
        Case{u"A\rB", u"A\rB", u"AB"},
        // A tab would take no room on the strip: a blank does.
        Case{u"Tab:\tafter\n", u"Tab:\tafter", u"Tab: after"},
        // Non-ASCII and non-breaking spaces pass through untouched.
        Case{u"Zo\u00eb\u00a0& Bj\u00f6rk\n", u"Zo\u00eb\u00a0& Bj\u00f6rk", u"Zo\u00eb\u00a0& Bj\u00f6rk"}));

// The ticker's entries are the lines StringClean joins: a line's own run of
// five blanks stays inside it.
TEST(TickerEntries, OneForEachLineOfTheCleanedText)
{
    const struct {
        const char16_t *input;
        QStringList entries;
    } cases[] = {
        {u"\n\nA\r\n\tB\n\n", {"", "", "A", " B"}},
        {u"A     B\nC", {"A     B", "C"}},
        {u"\n", {"", ""}},
        {u"", {""}},
    };
    for (const auto &c : cases) {
        const QString input = QString::fromUtf16(c.input);
        EXPECT_EQ(TickerEntries(input), c.entries) << input.toStdString();
        EXPECT_EQ(TickerEntries(input).join(EntryGap()), StringClean(input));
    }
}

TEST(CreditBanner, TheNameAloneOrTheAddressAfterTenBlanks)
{
    EXPECT_EQ(CreditBanner(QString()), QStringLiteral(" Vesmar's Karaoke Ticker "));
    EXPECT_EQ(CreditBanner(QStringLiteral("https://karaoke.example/ticker")),
              QStringLiteral(" Vesmar's Karaoke Ticker, downloaded from:") + QString(10, u' ')
                  + QStringLiteral("https://karaoke.example/ticker "));
    // The build's own address, whatever it is, or none.
    EXPECT_EQ(CreditBanner(), CreditBanner(QStringLiteral(TICKER_CREDIT_URL)));
}

}  // namespace
