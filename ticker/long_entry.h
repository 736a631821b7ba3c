// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <utility>
#include <vector>

class QFont;

// The words the strip (ticker/text_strip.h) and its long entries use:
// - entry: one line of the message, laid out on its own in a first-strong
//   isolate; the entries stand in their order, left to right, one gap apart.
// - long entry: one of more than LongEntry::longest characters (a list
//   pasted as one line), laid out in parts as it comes into view.
// - part: the characters [begin, end) of an entry laid out at once: the whole
//   entry, or a stretch of a long entry that starts or ends the entry or is
//   cut between two letters of the entry's own direction.
// - window: the text laid out for one part: the part in the entry's isolate,
//   with some context either side and the tail (see PartWindow).
// - tail: what follows the entry in the line, as far as it matters to the
//   entry: the gap, and where more than blanks follow, a letter.
// - slack: room for ink beyond a glyph's advance (overhangs, marks).
// - reach: for each run of glyphs in order of its left edge, the furthest to
//   the right that its ink, or that of any run before it, goes.
// None of this draws: the strip lays the windows out and paints.

// The embeddings, overrides and isolates and their pops: U+202A-202E,
// U+2066-2069.
inline bool IsExplicitUnit(char16_t u)
{
    return char16_t(u - 0x202a) <= 4 || char16_t(u - 0x2066) <= 3;
}
bool IsExplicit(QChar::Direction d);
// An entry of nothing but blanks and controls: the line's end reaches back
// over it, and over the blanks the entry before ends with.
bool IsBlank(QStringView entry);
char32_t CodePointAt(QStringView text, qsizetype i);
// A character of a script of its own: blanks, digits, symbols and emoji
// (common) and marks take the script of the text around them, and with it
// the fallback face that draws them.
bool HasScript(char32_t c);
// Grapheme boundaries of text[begin, end), as flags from begin.
std::vector<bool> Boundaries(const QString &text, qsizetype begin, qsizetype end);
// The brackets the bidirectional algorithm pairs, as positions of the
// opening and the closing one.
std::vector<std::pair<qsizetype, qsizetype>> BracketPairs(const QString &text);
// Whether the letters either side of `i` are shaped by the face into glyphs
// of their own, not one ligature (as lam and alef are).
bool OwnGlyphs(const QFont &font, const QString &text, qsizetype i);

// What closes, at the end of an entry laid out in its isolate, all that the
// entry leaves open: the pops of the isolates it opens and, after a pop of
// an isolate it did not open (which closes the entry's own isolate early),
// the pops of the embeddings and overrides opened after it, which the
// isolate's end would no longer close. Without them the gap and the entries
// after would stand inside them.
QString EntryCloser(QStringView entry);

// The last entry with more than blanks: the line ends after it (-1: none).
qsizetype LastSeen(const QStringList &entries);
// The tail of entry `index`: the gap to the next entry and, where more than
// blanks follow, a letter after the next isolate's start, the first
// character of a script of its own further on, so that an entry of none but
// common characters takes its script. The entry's trailing blanks then stay
// inside it, as they do where the line goes on; at the line's end they move
// to its end, there as here.
QString EntryTail(const QStringList &entries, qsizetype index, qsizetype last_seen);

// The window of the part [begin, end) of an entry, and where in it the strip
// finds the part's glyphs.
struct PartWindow {
    QString text;
    qsizetype start = 0;     // the isolate the part stands in opens here
    qsizetype from = 0;      // the part itself begins here...
    qsizetype pop = 0;       // ...the isolate closes here, after the part and its context...
    qsizetype unit_end = 0;  // ...and the entry with its gap ends here, before the tail's letter
    bool leftmost = true;    // the part holds the entry's left end
    bool rightmost = true;   // and its right end
};
// `script_before` is the last character of a script of its own before the
// entry, `trailing` the entry's blanks that end the line and are laid out
// with its rightmost part.
PartWindow MakePartWindow(const QString &entry, qsizetype begin, qsizetype end, bool right_to_left,
                          qsizetype trailing, const QString &script_before, const QString &tail);

// A long entry's way into parts: its direction, where it may be cut, and
// what of it is not laid out yet.
class LongEntry {
public:
    // An entry up to this long is laid out whole, and so is one with
    // embeddings or isolates up to widest_part; a longer one in parts of
    // this many characters at most, cut between two of its letters where
    // that leaves every level and every shape as they are.
    static constexpr qsizetype longest = 256;
    static constexpr qsizetype shortest_part = 48;
    static constexpr qsizetype longest_part = 192;
    // Without such a place, a part grows to this length before it is cut anyway.
    static constexpr qsizetype widest_part = 4096;
    // Text either side of a part laid out with it: a missing glyph's box, for
    // one, depends on more than the next letter.
    static constexpr qsizetype context = 16;

    // Whether the letters either side of a place in the entry come out as
    // glyphs of their own: OwnGlyphs with the strip's face.
    using Apart = std::function<bool(const QString &entry, qsizetype i)>;

    static bool LaidOutWhole(const QString &entry);

    // `line_ends`: only blanks follow in the line.
    LongEntry(const QString &entry, bool line_ends, Apart apart);

    bool RightToLeft() const { return right_to_left; }
    // Blanks the line ends with, laid out last, with the rightmost part.
    qsizetype Trailing() const { return trailing; }
    bool Done() const { return rest_begin >= rest_end; }
    // The next part, taken from the rest: left to right in the entry's
    // direction, so from its end for a right-to-left one.
    std::pair<qsizetype, qsizetype> NextPart();
    // Whether the entry may be cut at `i` as far as embeddings and brackets tell.
    bool LevelGround(qsizetype i) const { return level_ground.empty() || level_ground[size_t(i)]; }

private:
    // Where the next part ends (left to right) or begins.
    qsizetype NextCut() const;

    const QString e;  // shares the entry's characters
    Apart apart;
    qsizetype rest_begin = 0;
    qsizetype rest_end = 0;
    bool right_to_left = false;
    qsizetype trailing = 0;
    // Where the entry may be cut, as far as embeddings and brackets tell
    // (empty: anywhere).
    std::vector<bool> level_ground;
};
