// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "ticker/long_entry.h"
#include "ticker/text_prep.h"

namespace {

QString Text(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// Any place between two letters comes out as glyphs of their own, as in a
// face without ligatures.
bool AnyPlace(const QString &, qsizetype)
{
    return true;
}

// The parts a long entry is laid out in, in the order they are taken.
std::vector<std::pair<qsizetype, qsizetype>> Parts(const QString &entry, bool line_ends,
                                                   LongEntry::Apart apart = AnyPlace)
{
    LongEntry long_entry(entry, line_ends, std::move(apart));
    std::vector<std::pair<qsizetype, qsizetype>> parts;
    while (!long_entry.Done() && parts.size() < size_t(entry.size()))
        parts.push_back(long_entry.NextPart());
    return parts;
}

// A list pasted as one line: Latin, then Hebrew, each cut into parts of at
// most the longest part, between two letters of the entry's direction, the
// parts covering the entry without a gap, taken in the entry's direction.
TEST(LongEntry, CutsBetweenLettersOfItsDirectionInItsOrder)
{
    struct Case {
        QString entry;
        bool right_to_left;
    };
    QString latin, hebrew;
    for (int i = 0; i < 80; ++i) {
        latin += QStringLiteral("Singer %1 Song ").arg(i);
        hebrew += Text(u"\u05d3\u05d5\u05d3 %1 \u05e9\u05dc\u05d5\u05dd ").arg(i);
    }
    for (const Case &c : {Case{latin, false}, Case{hebrew, true}}) {
        ASSERT_FALSE(LongEntry::LaidOutWhole(c.entry));
        EXPECT_EQ(LongEntry(c.entry, false, AnyPlace).RightToLeft(), c.right_to_left);
        const auto parts = Parts(c.entry, false);
        ASSERT_GT(parts.size(), 2u);
        qsizetype next = c.right_to_left ? c.entry.size() : 0;
        const QChar::Direction own = c.right_to_left ? QChar::DirR : QChar::DirL;
        for (const auto &[begin, end] : parts) {
            EXPECT_EQ(c.right_to_left ? end : begin, next);
            EXPECT_LE(end - begin, LongEntry::longest_part);
            next = c.right_to_left ? begin : end;
            const qsizetype cut = next;
            if (cut > 0 && cut < c.entry.size()) {
                EXPECT_EQ(c.entry[cut - 1].direction(), own) << cut;
                EXPECT_EQ(c.entry[cut].direction(), own) << cut;
            }
        }
        EXPECT_EQ(next, c.right_to_left ? 0 : c.entry.size());
    }
}

// Never inside paired brackets nor inside an embedding, and where the face
// joins every pair of letters into one glyph, nowhere below the widest part.
TEST(LongEntry, KeepsBracketsEmbeddingsAndLigaturesWhole)
{
    QString bracketed;
    for (int i = 0; i < 40; ++i)
        bracketed += QStringLiteral("Sarah (and Tom %1) ").arg(i);
    const auto pairs = BracketPairs(bracketed);
    ASSERT_EQ(pairs.size(), 40u);
    for (const auto &part : Parts(bracketed, false)) {
        for (const auto &[open, close] : pairs)
            EXPECT_FALSE(part.second > open && part.second <= close) << part.second << " inside " << open << "-" << close;
    }

    const QString embedded = QString(300, u'a') + QChar(0x202b) + QString(5000, u'b') + QChar(0x202c) + QString(300, u'c');
    ASSERT_FALSE(LongEntry::LaidOutWhole(embedded));
    const LongEntry e(embedded, false, AnyPlace);
    EXPECT_TRUE(e.LevelGround(300));
    EXPECT_FALSE(e.LevelGround(301));
    EXPECT_FALSE(e.LevelGround(5301));
    EXPECT_TRUE(e.LevelGround(5302));

    const QString joined(1000, QChar(0x0628));
    const auto whole = Parts(joined, false, [](const QString &, qsizetype) { return false; });
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0], std::make_pair(qsizetype(0), joined.size()));
}

// Short entries, and entries with embeddings or isolates up to the widest
// part, are laid out whole; blanks that end the line are a right-to-left
// entry's last part, only where the line ends with it.
TEST(LongEntry, WholeEntriesAndTheLinesTrailingBlanks)
{
    EXPECT_TRUE(LongEntry::LaidOutWhole(QString(LongEntry::longest, u'a')));
    EXPECT_FALSE(LongEntry::LaidOutWhole(QString(LongEntry::longest + 1, u'a')));
    EXPECT_TRUE(LongEntry::LaidOutWhole(QString(LongEntry::widest_part - 1, u'a') + QChar(0x2067)));
    EXPECT_FALSE(LongEntry::LaidOutWhole(QString(LongEntry::widest_part + 1, u'a') + QChar(0x2067)));

    const QString hebrew = QString(600, QChar(0x05d0)) + QStringLiteral("   ");
    EXPECT_EQ(LongEntry(hebrew, true, AnyPlace).Trailing(), 3);
    EXPECT_EQ(LongEntry(hebrew, false, AnyPlace).Trailing(), 0);
    EXPECT_EQ(Parts(hebrew, true).front().second, hebrew.size() - 3);
    EXPECT_EQ(LongEntry(QString(600, u'a') + QStringLiteral("   "), true, AnyPlace).Trailing(), 0);
}

TEST(LongEntry, BracketPairsAsTheBidirectionalAlgorithmPairsThem)
{
    using Pairs = std::vector<std::pair<qsizetype, qsizetype>>;
    EXPECT_EQ(BracketPairs(QStringLiteral("a(b)c")), (Pairs{{1, 3}}));
    EXPECT_EQ(BracketPairs(QStringLiteral("([)]")), (Pairs{{0, 2}}));  // a pair closes what opened inside it
    EXPECT_EQ(BracketPairs(QStringLiteral("(]")), Pairs{});
    EXPECT_EQ(BracketPairs(Text(u"\u2329x\u3009")), (Pairs{{0, 2}}));  // canonical equivalents
    EXPECT_EQ(BracketPairs(QStringLiteral("<a>")), Pairs{});            // not paired brackets
}

// The tail: nothing after the last entry, only the gap where nothing but
// blanks follows, otherwise the gap and the first letter of a script of its
// own further on ("!" where there is none).
TEST(LongEntry, TailOfEachEntry)
{
    const QString gap = EntryGap();
    const QString fsi(QChar(0x2068));
    const QStringList entries = {QStringLiteral("a"), QStringLiteral("12"), Text(u"3 \u05d0"), QStringLiteral("  "),
                                 QStringLiteral("")};
    const qsizetype last = LastSeen(entries);
    EXPECT_EQ(last, 2);
    EXPECT_EQ(EntryTail(entries, 0, last), gap + fsi + Text(u"\u05d0"));
    EXPECT_EQ(EntryTail(entries, 1, last), gap + fsi + Text(u"\u05d0"));
    EXPECT_EQ(EntryTail(entries, 2, last), gap);
    EXPECT_EQ(EntryTail(entries, 4, last), QString());
    EXPECT_EQ(EntryTail({QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("b")}, 0, 2), gap + fsi + u'b');
    EXPECT_EQ(EntryTail({QStringLiteral("a"), QStringLiteral("1")}, 0, 1), gap + fsi + u'!');
    EXPECT_EQ(LastSeen({QStringLiteral(" "), Text(u"\u200b\u202c")}), -1);
}

// A whole entry's window: the script before it isolated and a gap, the entry
// in its isolate, its tail; and where the strip finds each.
TEST(LongEntry, WindowOfAWholeEntry)
{
    const QString tail = EntryGap() + QChar(0x2068) + u'b';
    const PartWindow w = MakePartWindow(QStringLiteral("xyz"), 0, 3, false, 0, Text(u"\u05d0"), tail);
    EXPECT_EQ(w.text, Text(u"\u2066\u05d0\u2069") + EntryGap() + Text(u"\u2068xyz\u2069") + tail);
    EXPECT_EQ(w.text.mid(w.start, 1), QString(QChar(0x2068)));
    EXPECT_EQ(w.text.mid(w.from, 3), QStringLiteral("xyz"));
    EXPECT_EQ(w.pop, w.from + 3);
    EXPECT_EQ(w.text.left(w.unit_end), w.text.left(w.text.size() - 2));
    EXPECT_TRUE(w.leftmost);
    EXPECT_TRUE(w.rightmost);

    // A middle part of a long right-to-left entry, with context either side.
    const QString hebrew(600, QChar(0x05d0));
    const PartWindow middle = MakePartWindow(hebrew, 200, 300, true, 0, QString(), EntryGap());
    EXPECT_EQ(middle.text[middle.start], QChar(0x2067));
    EXPECT_EQ(middle.from - middle.start - 1, LongEntry::context);
    EXPECT_EQ(middle.pop - middle.from, 100 + LongEntry::context);
    EXPECT_FALSE(middle.leftmost);
    EXPECT_FALSE(middle.rightmost);
}

// What closes all an entry leaves open at its end.
TEST(LongEntry, CloserOfWhatTheEntryLeavesOpen)
{
    struct Case {
        const char16_t *entry;
        const char16_t *closer;
    };
    for (const Case &c : {
             Case{u"abc", u""},
             Case{u"a\u2067b", u"\u2069"},                // an isolate left open
             Case{u"\u2067\u2066b\u2069", u"\u2069"},     // one of two closed
             Case{u"a\u202bb", u""},                      // the entry's isolate closes an embedding in it
             Case{u"\u2067a\u2069\u202b", u""},
             Case{u"\u2069\u2067b", u"\u2069"},           // after a stray pop, an isolate opened
             // A stray pop closes the entry's isolate: what opens after it
             // is closed on the line's level.
             Case{u"\u20698\u202b", u"\u202c"},
             Case{u"\u2069\u202e\u202a\u202c", u"\u202c"},
             Case{u"x\u2069\u202e\u2067\u05d0", u"\u2069\u202c"},
             Case{u"\u202b\u2069\u202d\u2069", u"\u202c"},  // the embedding before it closed with it; a second stray pop does nothing
         }) {
        EXPECT_EQ(EntryCloser(Text(c.entry)), Text(c.closer)) << QString::fromUtf16(c.entry).toStdString();
    }
}

}  // namespace
