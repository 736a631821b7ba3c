// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextOption>
#include <gtest/gtest.h>
#include <random>

#include "ticker/text_prep.h"
#include "ticker/text_strip.h"

namespace {

const QFont &Face()
{
    static const QFont font = TickerFont(24);
    return font;
}

// The line Qt is asked to draw: each entry in a first-strong isolate, five
// blanks apart.
QString Joined(const QStringList &entries)
{
    QStringList isolated;
    for (const QString &entry : entries)
        isolated << QChar(0x2068) + entry + QChar(0x2069);
    return isolated.join(EntryGap());
}

// What Qt draws for that line in a left-to-right paragraph: the picture the
// strip must give at every scroll position.
QImage Reference(const QStringList &entries, int left, QSize view)
{
    QImage image(view, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setLayoutDirection(Qt::LeftToRight);
    painter.setFont(Face());
    painter.setPen(Qt::white);
    painter.drawText(QPointF(left, QFontMetricsF(Face()).ascent()), Joined(entries));
    return image;
}

qreal ReferenceWidth(const QStringList &entries)
{
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    return QFontMetricsF(Face()).horizontalAdvance(Joined(entries), option);
}

QImage Render(const TextStrip &strip, int left, QSize view)
{
    QImage image(view, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    strip.Draw(painter, left, 0, view.width());
    return image;
}

QString Show(const QStringList &entries)
{
    QString shown;
    for (const QString &entry : entries) {
        for (QChar c : entry)
            shown += c.unicode() < 0x80 ? QString(c) : QStringLiteral("<%1>").arg(c.unicode(), 4, 16, QChar(u'0'));
        shown += u'|';
    }
    return shown;
}

// Width within a pixel of the reference, and the same picture at each of the
// given left edges (and at the line's end); returns whether all agreed.
bool DrawnLikeReference(const QStringList &entries, std::vector<int> lefts, QSize view = {400, 40})
{
    const TextStrip strip(Face(), entries);
    const qreal width = ReferenceWidth(entries);
    EXPECT_NEAR(strip.Size().width(), width, 1.0) << Show(entries).toStdString();
    lefts.push_back(view.width() - strip.Size().width());
    for (int left : lefts) {
        if (Render(strip, left, view) != Reference(entries, left, view)) {
            ADD_FAILURE() << Show(entries).toStdString() << " at " << left;
            return false;
        }
    }
    return true;
}

QStringList Entries(std::initializer_list<const char16_t *> entries)
{
    QStringList list;
    for (const char16_t *entry : entries)
        list << QString::fromUtf16(entry);
    return list;
}

// Numbered copies of an entry.
QStringList Repeated(const char16_t *entry, int times)
{
    QStringList list;
    for (int i = 0; i < times; ++i)
        list << QString::fromUtf16(entry).arg(i);
    return list;
}

struct Case {
    const char *name;
    QStringList entries;
};

class Drawn : public ::testing::TestWithParam<Case> {};

// Each entry as Qt lays it out in its isolate, the entries in the order of
// the list, wherever the strip stands: cuts through runs of either direction
// at both edges of the view.
TEST_P(Drawn, LikeTheIsolatedEntriesInALeftToRightLine)
{
    const QStringList &entries = GetParam().entries;
    const int width = TextStrip(Face(), entries).Size().width();
    DrawnLikeReference(entries, {0, 17, -1, -123, -width / 3, -width / 2 - 7, -width + 5, -width});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Drawn,
    ::testing::Values(
        // Two right-to-left lines in a row keep the list's order.
        Case{"ArabicThenHebrew", Entries({u"\u0645\u062d\u0645\u062f \u0639\u0644\u064a", u"\u05d3\u05d5\u05d3 \u05db\u05d4\u05df",
                                          u"Sarah"})},
        Case{"Hebrew", Repeated(u"\u05d3\u05d5\u05d3 \u05db\u05d4\u05df %1 \u05e9\u05dc\u05d5\u05dd", 12)},
        Case{"Arabic", Repeated(u"\u0645\u062d\u0645\u062f \u0639\u0644\u064a %1 \u064a\u063a\u0646\u064a "
                                u"\u0623\u063a\u0646\u064a\u0629", 12)},
        Case{"Latin", Repeated(u"Singer %1 Song", 400)},
        Case{"Mixed", Repeated(u"Next: \u05d3\u05d5\u05d3 \u05db\u05d4\u05df sings \u05e9\u05dc\u05d5\u05dd then Sarah "
                               u"(%1)", 6)},
        Case{"CombiningMarks", Repeated(u"Zoe\u0308 Bjo\u0308rk Ngu\u00ea\u0303n \u05e9\u05b8\u05c1\u05dc\u05d5\u05b9\u05dd %1",
                                        8)},
        // Bidi controls the strip once cut at, alone and among other lines.
        Case{"StrayPopIsolate", Entries({u"\u05d8\u2069\u05e1"})},
        Case{"StrayPopFormatting", Entries({u"\u05d0\u202c\u05d2"})},
        Case{"OpenEmbedding", Entries({u"\u202b \u0631"})},
        Case{"OpenIsolate", Entries({u"\u2068\u062d\u0052"})},
        Case{"ControlsInAList", Entries({u"abc", u"\u05d0\u202c\u05d2", u"\u202b \u0631", u"\u05d5 12",
                                         u"\u200f\u05d9\u05d5\u05e1\u05d9\u200e (DJ)", u"\u2067\u05e8\u05d5\u05ea\u2069 & Bob"})},
        // A line that starts right to left stays in its place.
        Case{"StartsRightToLeft", Entries({u"\u0638\u0054"})},
        Case{"StartsRightToLeftThenLatin", Entries({u"\u0638\u0054", u"Tom", u"\u05d0 1"})},
        // Emoji with joiners, skin tones and variation selectors, and digits,
        // in right-to-left lines.
        Case{"Emoji", Entries({u"\u05d3\u05e0\u05d4 \U0001f3a4 12", u"\u0633\u0627\u0631\u0629 \u2764\ufe0f 3",
                               u"\U0001f468\u200d\U0001f469\u200d\U0001f467 \u05de\u05e9\u05e4\u05d7\u05d4",
                               u"\U0001f44d\U0001f3fd \U0001f1ee\U0001f1f1 \u05e2\u05d5\u05de\u05e8 2:30"})},
        // Blanks the line ends with go to its end; inside it they stay with
        // their entry; empty lines keep their gaps.
        // Five blanks the host typed inside a line keep it one entry.
        Case{"BlanksInsideALine", Entries({u"\u05d0\u05d1     \u05d2\u05d3", u"\u05d4"})},
        Case{"Blanks", Entries({u"\u05e9\u05dc\u05d5\u05dd  ", u"", u"  \u05d0", u"\u05d1  ", u"", u"   "})},
        // Lines too long to lay out at once, cut between letters: Hebrew
        // ending in blanks, Arabic letters that all join, and brackets that
        // enclose both scripts.
        Case{"LongHebrewLine", {Repeated(u"\u05d3\u05d5\u05d3 %1 \u05e9\u05dc\u05d5\u05dd", 60).join(u' ') + QStringLiteral("  ")}},
        Case{"LongArabicLine", {QString(700, QChar(0x0628)) + QString::fromUtf16(u" \u0645\u062d\u0645\u062f 12")}},
        Case{"LongBracketedLine", {Repeated(u"Sarah (\u05d3\u05d5\u05d3 %1) \u0633\u0644\u0627\u0645 [Ann", 40).join(u' ')
                                   + QStringLiteral("]")}}),
    [](const ::testing::TestParamInfo<Case> &param) { return std::string(param.param.name); });

// An isolate that one line leaves open ends with that line: the lines after
// it are drawn as on their own, not inside it in reverse order.
TEST(TextStrip, KeepsAnOpenIsolateToItsLine)
{
    const QStringList open = Entries({u"\u05d0\u2067\u05d1", u"\u05d2 1", u"\u05d3 2"});
    const QStringList closed = Entries({u"\u05d0\u2067\u05d1\u2069", u"\u05d2 1", u"\u05d3 2"});
    const TextStrip strip(Face(), open);
    const QSize view(400, 40);
    EXPECT_EQ(Render(strip, 0, view), Reference(closed, 0, view));
    EXPECT_NE(Reference(open, 0, view), Reference(closed, 0, view)) << "the lines would swap";
}

// A pop of an isolate the line did not open closes the line's own isolate,
// as in Qt's line; an embedding or override opened after it still ends with
// the line: the gap stays five blanks, the lines after keep their order and
// the ink stays on the strip.
TEST(TextStrip, EndsAnEmbeddingOpenedAfterAStrayPop)
{
    struct Stray {
        QStringList entries;
        const char16_t *closed;  // the first entry with what it leaves open closed
    };
    const Stray cases[] = {
        {Entries({u"\u20698\u202b", u"ABC"}), u"\u20698\u202b\u202c"},
        {Entries({u"\u20698\u202e", u"ABC"}), u"\u20698\u202e\u202c"},
        {Entries({u"\u2069\u05d0\u202b", u"\u05d1 1", u"Tom"}), u"\u2069\u05d0\u202b\u202c"},
        {Entries({u"\u2069\u05d0\u202b", u"ABC"}), u"\u2069\u05d0\u202b\u202c"},
        {Entries({u"x\u2069\u202e\u2067\u05d0", u"\u05d1", u"\u05d2"}), u"x\u2069\u202e\u2067\u05d0\u2069\u202c"},
    };
    const QSize view(400, 40);
    for (const auto &[entries, first_closed] : cases) {
        QStringList closed = entries;
        closed[0] = QString::fromUtf16(first_closed);
        const TextStrip strip(Face(), entries);
        EXPECT_NEAR(strip.Size().width(), ReferenceWidth(closed), 1.0) << Show(entries).toStdString();
        const QImage drawn = Render(strip, 0, view);
        EXPECT_TRUE(drawn == Reference(closed, 0, view)) << Show(entries).toStdString();
        for (int x = strip.Size().width() + 2; x < view.width(); ++x) {
            for (int y = 0; y < view.height(); ++y)
                ASSERT_EQ(drawn.pixel(x, y), qRgb(0, 0, 0)) << Show(entries).toStdString() << " ink at " << x;
        }
    }
}

// Random lines of the scripts, marks, controls and emoji a list may hold,
// some long enough to be laid out in parts (a list pasted as one line),
// compared at the line's start and at random places, which cut runs of both
// directions.
TEST(TextStrip, RandomListsDrawnLikeTheReference)
{
    const std::vector<QString> words = {
        QStringLiteral("Sarah"), QStringLiteral("DJ"), QStringLiteral("x"), QString::fromUtf16(u"Zo\u00eb"),
        QString::fromUtf16(u"\u05d3\u05d5\u05d3"), QString::fromUtf16(u"\u05e9\u05b8\u05c1\u05dc\u05d5\u05b9\u05dd"),
        QString::fromUtf16(u"\u05d0"), QString::fromUtf16(u"\u0645\u062d\u0645\u062f"),
        QString::fromUtf16(u"\u0633\u0644\u0627\u0645"), QString::fromUtf16(u"\u0628\u0650\u0646\u0652\u062a"),
        QString::fromUtf16(u"\u0639"), QStringLiteral("12"), QStringLiteral("3.5"), QString::fromUtf16(u"\u0664\u0665"),
        QStringLiteral("-"), QStringLiteral("("), QStringLiteral(")"), QStringLiteral("!"), QStringLiteral(":"),
        QStringLiteral("#"), QStringLiteral("$"), QStringLiteral("%"), QString::fromUtf16(u"\U0001f3a4"),
        QString::fromUtf16(u"\u2764\ufe0f"), QString::fromUtf16(u"\U0001f468\u200d\U0001f469\u200d\U0001f467"),
        QString::fromUtf16(u"\U0001f44d\U0001f3fd"), QString::fromUtf16(u"\U0001f1ee\U0001f1f1"),
    };
    // Marks and embeddings anywhere; isolates in pairs, as the reference
    // assumes (one left open is shown by KeepsAnOpenIsolateToItsLine).
    const std::vector<QChar> controls = {QChar(0x200e), QChar(0x200f), QChar(0x061c), QChar(0x202a), QChar(0x202b),
                                         QChar(0x202c), QChar(0x202d), QChar(0x202e), QChar(0x0301)};
    const std::vector<QChar> isolates = {QChar(0x2066), QChar(0x2067), QChar(0x2068)};
    std::mt19937 random(2868);
    const auto pick = [&](auto n) { return std::uniform_int_distribution<size_t>(0, size_t(n) - 1)(random); };
    const auto line = [&](int tokens, bool with_controls) {
        QString text;
        int open = 0;
        for (int t = 0; t < tokens; ++t) {
            const size_t kind = with_controls ? pick(10) : 3;
            if (kind == 0) {
                text += controls[pick(controls.size())];
            } else if (kind == 1 && open < 3) {
                text += isolates[pick(isolates.size())];
                ++open;
            } else if (kind == 2 && open > 0) {
                text += QChar(0x2069);
                --open;
            } else {
                text += words[pick(words.size())];
            }
            if (pick(3) == 0)
                text += u' ';
        }
        return text + QString(open, QChar(0x2069));
    };
    int lines = 0;
    int mismatches = 0;
    while (lines < 3000 && mismatches < 5) {
        QStringList entries;
        for (size_t n = 1 + pick(6); n > 0; --n)
            entries << (pick(40) == 0 ? line(150, pick(2) == 0) : line(1 + int(pick(8)), true));
        lines += int(entries.size());
        const int width = int(ReferenceWidth(entries));
        std::uniform_int_distribution<int> place(-width, 300);
        mismatches += !DrawnLikeReference(entries, {0, place(random), place(random)});
    }
}

// The ticker's strip lays out only what comes into view: a wrap costs the
// same for a megabyte as for a line, and laid out bit by bit the strip ends
// up as wide as laid out at once.
TEST(TextStrip, LaysOutOnlyWhatComesIntoView)
{
    const QFont &font = Face();
    for (const QStringList &lines : {Repeated(u"Singer %1 Song", 20'000), QStringList{QString(500'000, QChar(0x05d0))},
                                     QStringList{QString(500'000, u'A')}, QStringList{Repeated(u"Singer %1 Song", 20'000).join(EntryGap())}}) {
        TextStrip strip(font, lines, 0);
        EXPECT_FALSE(strip.Complete());
        strip.LayOutTo(1000);
        EXPECT_GE(strip.Size().width(), 1000);
        EXPECT_LT(strip.Size().width(), 1000 + 8 * 24 * QFontMetrics(font).maxWidth());
        EXPECT_FALSE(strip.Complete());
    }
    const QStringList list = Repeated(u"\u05d3\u05d5\u05d3 %1 \u05e9\u05dc\u05d5\u05dd", 40);
    for (const QStringList &lines : {list, QStringList{list.join(EntryGap())}}) {
        TextStrip stepwise(font, lines, 0);
        for (int x = 0; !stepwise.Complete(); x += 2)
            stepwise.LayOutTo(x);
        const TextStrip whole(font, lines);
        EXPECT_EQ(stepwise.Size(), whole.Size());
        const QSize view(400, whole.Size().height());
        EXPECT_EQ(Render(stepwise, -whole.Size().width() / 2, view), Render(whole, -whole.Size().width() / 2, view));
    }
}

}  // namespace
