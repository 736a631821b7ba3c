// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ticker/text_strip.h"

#include <QFontDatabase>
#include <QPainter>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>

#include "ticker/text_prep.h"

namespace {

// An entry up to this long is laid out whole; a longer one (a list pasted as
// one line) in parts of this many characters at most, cut between two of its
// letters where that leaves every level and every shape as they are.
constexpr qsizetype long_entry = 256;
constexpr qsizetype shortest_part = 48;
constexpr qsizetype longest_part = 192;
// Without such a place, a part grows to this length before it is cut anyway.
constexpr qsizetype widest_part = 4096;
constexpr qsizetype glyphs_per_run = 24;
// Text either side of a part laid out with it: a missing glyph's box, for
// one, depends on more than the next letter.
constexpr qsizetype context = 16;

constexpr QChar first_strong_isolate(0x2068);
constexpr QChar pop_directional_isolate(0x2069);

// The embeddings, overrides and isolates and their pops: U+202A-202E,
// U+2066-2069.
bool IsExplicitUnit(char16_t u)
{
    return char16_t(u - 0x202a) <= 4 || char16_t(u - 0x2066) <= 3;
}

bool IsExplicit(QChar::Direction d)
{
    switch (d) {
    case QChar::DirLRE: case QChar::DirLRO: case QChar::DirRLE: case QChar::DirRLO:
    case QChar::DirPDF: case QChar::DirLRI: case QChar::DirRLI: case QChar::DirFSI:
    case QChar::DirPDI:
        return true;
    default:
        return false;
    }
}

// An entry of nothing but blanks and controls: the line's end reaches back
// over it, and over the blanks the entry before ends with.
bool IsBlank(const QString &entry)
{
    return std::all_of(entry.begin(), entry.end(), [](QChar c) {
        const QChar::Direction d = c.direction();
        return d == QChar::DirWS || d == QChar::DirS || d == QChar::DirBN || IsExplicit(d);
    });
}

char32_t CodePointAt(QStringView text, qsizetype i)
{
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(text[i], text[i + 1]);
    return text[i].unicode();
}

// A character of a script of its own: blanks, digits, symbols and emoji
// (common) and marks take the script of the text around them, and with it
// the fallback face that draws them.
bool HasScript(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return QChar::script(c) > QChar::Script_Common && category != QChar::Mark_NonSpacing
        && category != QChar::Mark_SpacingCombining && category != QChar::Mark_Enclosing;
}

// The isolates an entry opens and does not close.
qsizetype OpenIsolates(const QString &entry)
{
    std::vector<bool> open;  // true for an isolate, false for an embedding
    for (QChar c : entry) {
        switch (c.direction()) {
        case QChar::DirLRI: case QChar::DirRLI: case QChar::DirFSI:
            open.push_back(true);
            break;
        case QChar::DirPDI:
            if (std::find(open.begin(), open.end(), true) != open.end()) {
                while (!open.back())
                    open.pop_back();
                open.pop_back();
            }
            break;
        case QChar::DirLRE: case QChar::DirRLE: case QChar::DirLRO: case QChar::DirRLO:
            open.push_back(false);
            break;
        case QChar::DirPDF:
            if (!open.empty() && !open.back())
                open.pop_back();
            break;
        default:
            break;
        }
    }
    return std::count(open.begin(), open.end(), true);
}

// The brackets the bidirectional algorithm pairs, as positions of the
// opening and the closing one.
std::vector<std::pair<qsizetype, qsizetype>> BracketPairs(const QString &text)
{
    const auto canonical = [](char16_t c) -> char16_t { return c == 0x2329 ? 0x3008 : c == 0x232a ? 0x3009 : c; };
    std::vector<std::pair<char16_t, qsizetype>> open;  // the closing bracket each waits for
    std::vector<std::pair<qsizetype, qsizetype>> pairs;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // None below U+0F3A but the ASCII ones.
        const char16_t u = c.unicode();
        if (u < 0x80 ? u != u'(' && u != u')' && u != u'[' && u != u']' && u != u'{' && u != u'}' : u < 0x0f3a)
            continue;
        if (!c.hasMirrored())
            continue;
        if (c.category() == QChar::Punctuation_Open) {
            if (open.size() == 63)
                break;
            open.emplace_back(canonical(c.mirroredChar().unicode()), i);
        } else if (c.category() == QChar::Punctuation_Close) {
            for (auto it = open.rbegin(); it != open.rend(); ++it) {
                if (it->first == canonical(c.unicode())) {
                    pairs.emplace_back(it->second, i);
                    open.erase(std::next(it).base(), open.end());
                    break;
                }
            }
        }
    }
    return pairs;
}

// Leftmost glyph origin of the characters [from, from + length) of the line.
qreal PenX(const QTextLine &line, qsizetype from, qsizetype length)
{
    qreal x = std::numeric_limits<qreal>::infinity();
    for (const QGlyphRun &run : line.glyphRuns(int(from), int(length))) {
        for (const QPointF &p : run.positions())
            x = std::min(x, p.x());
    }
    return std::isfinite(x) ? x : line.cursorToX(int(from));
}

// Whether the letters either side of `i` are shaped into glyphs of their
// own, not one ligature (as lam and alef are, which each letter's glyph run
// then holds).
bool OwnGlyphs(const QFont &font, const QString &text, qsizetype i)
{
    const qsizetype from = std::max<qsizetype>(0, i - 3);
    const qsizetype to = std::min(text.size(), i + 3);
    QTextLayout layout(text.mid(from, to - from), font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const auto glyphs = [&](qsizetype at, qsizetype length) {
        qsizetype n = 0;
        for (const QGlyphRun &run : line.glyphRuns(int(at - from), int(length)))
            n += run.glyphIndexes().size();
        return n;
    };
    // Each glyph of a letter belongs to no neighbour.
    for (qsizetype at = std::max(from, i - 2); at < std::min(to - 1, i + 1); ++at) {
        const qsizetype one = glyphs(at, 1);
        const qsizetype next = glyphs(at + 1, 1);
        if (one == 0 || next == 0 || glyphs(at, 2) != one + next)
            return false;
    }
    return true;
}

// Grapheme boundaries of text[begin, end), as flags from begin.
std::vector<bool> Boundaries(const QString &text, qsizetype begin, qsizetype end)
{
    std::vector<bool> at(size_t(end - begin + 1), false);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text.constData() + begin, int(end - begin));
    for (qsizetype i = 0; i != -1; i = graphemes.toNextBoundary())
        at[size_t(i)] = true;
    return at;
}

}  // namespace

TextStrip::TextStrip(const QFont &face, const QStringList &lines, qreal ahead)
    : font(face), metrics(face), entries(lines)
{
    // Room for ink beyond a glyph's advance: overhangs, marks.
    slack = metrics.height() / 2;
    height = int(std::ceil(metrics.ascent() + metrics.descent()));
    FindLastSeen();
    LayOutTo(ahead);
}

void TextStrip::FindLastSeen()
{
    last_seen = entries.size() - 1;
    while (last_seen >= 0 && IsBlank(entries.at(last_seen)))
        --last_seen;
}

bool TextStrip::ReplaceFrom(qsizetype first, const QStringList &rest)
{
    if (first < 0 || first > entries.size())
        return false;
    const bool not_begun = rest_end < 0;
    // The entry before is laid out with what follows it, the gap or the
    // line's end: once it is, the entries may change only where they had
    // the gap already.
    const bool free = first == 0 ? entry == 0 && not_begun
                                 : entry < first - 1 || (entry == first - 1 && not_begun)
                                       || (entry == first && not_begun && first < entries.size());
    if (!free)
        return false;
    entries = entries.mid(0, first) + rest;
    FindLastSeen();
    return true;
}

void TextStrip::LayOutTo(qreal width)
{
    const qsizetype first_new = qsizetype(chunks.size());
    while (offset < width + slack && !Complete())
        LayOutNext();
    if (qsizetype(chunks.size()) == first_new)
        return;
    // Glyph runs of a right-to-left stretch come out of order.
    const auto by_left = [](const Chunk &a, const Chunk &b) { return a.left < b.left; };
    const auto fresh = chunks.begin() + first_new;
    if (!std::is_sorted(fresh, chunks.end(), by_left))
        std::sort(fresh, chunks.end(), by_left);
    qsizetype from = first_new;
    if (fresh != chunks.begin() && by_left(*fresh, *(fresh - 1))) {
        std::inplace_merge(chunks.begin(), fresh, chunks.end(), by_left);
        from = 0;  // older chunks have moved: their reach again
    }
    reach.resize(chunks.size());
    qreal furthest = from > 0 ? reach[from - 1] : -1e30;
    for (qsizetype i = from; i < qsizetype(chunks.size()); ++i)
        reach[i] = furthest = std::max(furthest, chunks[i].right);
}

QString TextStrip::Tail(qsizetype index) const
{
    // The gap to the next entry and, where more than blanks follow, a letter
    // after the next isolate's start: the entry's trailing blanks stay inside
    // it, as they do where the line goes on. At the line's end they move to
    // its end, there as here.
    if (index == entries.size() - 1)
        return {};
    if (index >= last_seen)
        return EntryGap();
    // That is the first character of a script of its own further on, so
    // that an entry of none but common characters takes its script.
    QString next = QStringLiteral("!");
    qsizetype seen = 0;
    for (qsizetype k = index + 1; k < entries.size() && seen < long_entry && next == u'!'; ++k) {
        const QString &e = entries.at(k);
        for (qsizetype i = 0; i < e.size() && seen < long_entry; ++i, ++seen) {
            if (!e[i].isLowSurrogate() && HasScript(CodePointAt(e, i))) {
                next = e.mid(i, e[i].isHighSurrogate() ? 2 : 1);
                break;
            }
        }
    }
    return EntryGap() + first_strong_isolate + next;
}

void TextStrip::LayOutNext()
{
    const QString &e = entries.at(entry);
    if (rest_end < 0) {
        // Embeddings and isolates leave few places to cut: an entry with
        // them is laid out whole up to the longest part there is.
        const bool embeds = e.size() <= widest_part && std::any_of(e.begin(), e.end(), [](QChar c) {
            return IsExplicit(c.direction());
        });
        if (e.size() <= long_entry || embeds) {
            LayOutPart(0, e.size());
            NextEntry();
            return;
        }
        StartLongEntry();
    }
    const qsizetype cut = NextCut();
    if (right_to_left) {
        LayOutPart(cut, rest_end);
        rest_end = cut;
    } else {
        LayOutPart(rest_begin, cut);
        rest_begin = cut;
    }
    if (rest_begin >= rest_end) {
        NextEntry();
        rest_end = -1;
        trailing = 0;
        level_ground.clear();
    }
}

void TextStrip::NextEntry()
{
    const QString &e = entries.at(entry);
    for (qsizetype i = e.size() - 1; i >= 0; --i) {
        if (!e[i].isLowSurrogate() && HasScript(CodePointAt(e, i))) {
            script_before = QStringView(e).mid(i, e[i].isHighSurrogate() ? 2 : 1).toString();
            break;
        }
    }
    ++entry;
}

void TextStrip::StartLongEntry()
{
    const QString &e = entries.at(entry);
    rest_begin = 0;
    rest_end = e.size();
    // The entry's direction, from its first letter outside nested isolates;
    // and where no embedding, override or isolate of its own is open, so
    // that letters of that direction stand at the entry's own level. One
    // look at each character, and at most one at its properties.
    std::optional<bool> direction;
    const auto strong = [&](qsizetype i) {
        if (e[i].isLowSurrogate() && i > 0 && e[i - 1].isHighSurrogate())
            return;  // seen with its high half
        const QChar::Direction d = QChar::direction(CodePointAt(e, i));
        if (d == QChar::DirL || d == QChar::DirR || d == QChar::DirAL)
            direction = d != QChar::DirL;
    };
    level_ground.clear();
    if (std::none_of(e.begin(), e.end(), [](QChar c) { return IsExplicitUnit(c.unicode()); })) {
        for (qsizetype i = 0; i < e.size() && !direction; ++i)
            strong(i);
    } else {
        std::vector<bool> isolates;  // open ones, true for an isolate
        qsizetype open_isolates = 0;
        bool closed = false;         // a pop of an isolate not opened in the entry closes its isolate
        level_ground.assign(size_t(e.size() + 1), true);
        for (qsizetype i = 0; i < e.size(); ++i) {
            level_ground[size_t(i)] = isolates.empty() && !closed;
            const char16_t u = e[i].unicode();
            if (!IsExplicitUnit(u)) {
                if (!direction && !closed && open_isolates == 0)
                    strong(i);
                continue;
            }
            switch (QChar(u).direction()) {
            case QChar::DirLRE: case QChar::DirRLE: case QChar::DirLRO: case QChar::DirRLO:
                isolates.push_back(false);
                break;
            case QChar::DirLRI: case QChar::DirRLI: case QChar::DirFSI:
                isolates.push_back(true);
                ++open_isolates;
                break;
            case QChar::DirPDF:
                if (!isolates.empty() && !isolates.back())
                    isolates.pop_back();
                break;
            default:  // the pop of an isolate
                if (open_isolates == 0) {
                    closed = true;
                } else {
                    while (!isolates.back())
                        isolates.pop_back();
                    isolates.pop_back();
                    --open_isolates;
                }
                break;
            }
        }
        level_ground.back() = isolates.empty() && !closed;
    }
    // Nor between paired brackets, which take their direction from what
    // they enclose.
    for (const auto &[open, close] : BracketPairs(e)) {
        if (level_ground.empty())
            level_ground.assign(size_t(e.size() + 1), true);
        std::fill(level_ground.begin() + open + 1, level_ground.begin() + close + 1, false);
    }
    right_to_left = direction.value_or(false);
    // Blanks that end the line stand after everything before them: in a
    // right-to-left entry, right of its start.
    trailing = 0;
    if (right_to_left && entry >= last_seen) {
        while (trailing < e.size() && e[e.size() - 1 - trailing].direction() == QChar::DirWS)
            ++trailing;
        rest_end -= trailing;
    }
}

qsizetype TextStrip::NextCut() const
{
    const QString &e = entries.at(entry);
    const qsizetype rest = rest_end - rest_begin;
    const qsizetype whole = right_to_left ? rest_begin : rest_end;
    if (rest <= longest_part)
        return whole;
    const qsizetype step = right_to_left ? -1 : 1;
    const qsizetype from = right_to_left ? rest_end : rest_begin;
    const auto own = [&](QChar c) {
        if (c.isSurrogate())
            return false;
        const QChar::Direction d = c.direction();
        return right_to_left ? d == QChar::DirR || d == QChar::DirAL : d == QChar::DirL;
    };
    // Between two letters of the entry's direction, each a grapheme of its
    // own and at the entry's own level, the bidirectional algorithm resolves
    // either side alone; the parts are laid out with the letter beyond, so
    // shapes join as in the whole. Where letters do not join is best.
    const auto find = [&](qsizetype shortest, qsizetype longest, bool apart) -> qsizetype {
        const qsizetype near = from + step * shortest;
        const qsizetype far = from + step * std::min(longest, rest - 1);
        const qsizetype lo = std::max<qsizetype>(0, std::min(near, far) - 2);
        const qsizetype hi = std::min(e.size(), std::max(near, far) + 2);
        const std::vector<bool> boundary = Boundaries(e, lo, hi);
        const auto at_boundary = [&](qsizetype i) { return i <= lo || i >= hi || boundary[size_t(i - lo)]; };
        for (qsizetype i = near; i != far + step; i += step) {
            if (i <= 0 || i + 1 >= e.size())
                continue;
            if (!own(e[i - 1]) || !own(e[i]) || !at_boundary(i - 1) || !at_boundary(i) || !at_boundary(i + 1))
                continue;
            if (!level_ground.empty() && !level_ground[size_t(i)])
                continue;
            const bool joined = e[i - 1].joiningType() == QChar::Joining_Dual
                && (e[i].joiningType() == QChar::Joining_Dual || e[i].joiningType() == QChar::Joining_Right);
            if (!(apart && joined) && OwnGlyphs(font, e, i))
                return i;
        }
        return -1;
    };
    for (const auto &[shortest, longest, apart] :
         {std::tuple{shortest_part, longest_part, true}, {shortest_part, longest_part, false},
          {longest_part, widest_part, false}}) {
        if (const qsizetype cut = find(shortest, longest, apart); cut >= 0)
            return cut;
    }
    if (rest <= widest_part)
        return whole;
    // No such place for long (a run of digits, blanks or symbols, or text
    // under an embedding): cut at a grapheme boundary all the same.
    const qsizetype far = from + step * widest_part;
    const std::vector<bool> boundary = Boundaries(e, std::max<qsizetype>(0, far - 8), std::min(e.size(), far + 8));
    for (qsizetype i = far; i != far - 8 * step; i -= step) {
        if (boundary[size_t(i - std::max<qsizetype>(0, far - 8))])
            return i;
    }
    return far;
}

void TextStrip::LayOutPart(qsizetype begin, qsizetype end)
{
    const QString &e = entries.at(entry);
    // The script the line has before the entry, isolated; the isolate the
    // entry stands in, with the text on either side of the part and the
    // isolates the entry leaves open closed; and what follows in the line.
    // Whole graphemes of it: half an emoji would be a box of its own.
    qsizetype before = 0;
    if (begin > 0) {
        const qsizetype from = std::max<qsizetype>(0, begin - 2 * context);
        const std::vector<bool> boundary = Boundaries(e, from, begin);
        before = begin - from;
        for (qsizetype i = begin - context; i > from; --i) {
            if (boundary[size_t(i - from)]) {
                before = begin - i;
                break;
            }
        }
    }
    qsizetype after = 0;
    if (end < e.size()) {
        const qsizetype to = std::min(e.size(), end + 2 * context);
        const std::vector<bool> boundary = Boundaries(e, end, to);
        after = to - end;
        for (qsizetype i = std::min(to, end + context); i < to; ++i) {
            if (boundary[size_t(i - end)]) {
                after = i - end;
                break;
            }
        }
        // Blanks at the window's end would move to the line's end there;
        // the text after the part starts with a letter, which stays.
        while (after > 1 && IsBlank(e.mid(end + after - 1, 1)))
            --after;
    }
    QString window;
    window.reserve(end - begin + 32);
    if (begin == 0 && !script_before.isEmpty())
        window += QChar(0x2066) + script_before + pop_directional_isolate + EntryGap();
    const qsizetype start = window.size();
    // Past the entry's start the context before the part must not decide
    // the direction: the entry's own is given.
    window += begin == 0 ? first_strong_isolate : right_to_left ? QChar(0x2067) : QChar(0x2066);
    window += QStringView(e).mid(begin - before, end - begin + before + after);
    const qsizetype pop = window.size();
    const bool rightmost = right_to_left ? begin == 0 : end == e.size();
    if (rightmost)
        window += QStringView(e).right(trailing);
    if (end + trailing == e.size())
        window += QString(OpenIsolates(e), pop_directional_isolate);
    window += pop_directional_isolate;
    const QString tail = Tail(entry);
    window += tail;
    const qsizetype unit_end = tail.size() > EntryGap().size() ? window.size() - (tail.size() - EntryGap().size()) : window.size();

    QTextLayout layout(window, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return;

    // The part's span in the window: the isolate's start or end where the
    // part holds it, otherwise where the text around it begins.
    const qsizetype from = start + 1 + before;
    const qsizetype length = end - begin;
    const bool leftmost = right_to_left ? end + trailing == e.size() : begin == 0;
    const QList<QGlyphRun> runs = WhereDrawn(line, from, length);
    qreal left = start > 0 ? PenX(line, start, 1) : 0;
    qreal right = unit_end < window.size() ? PenX(line, unit_end, 1) : line.horizontalAdvance();
    if (!leftmost || !rightmost) {
        qreal first = std::numeric_limits<qreal>::infinity();
        qreal last = -first;
        for (const QGlyphRun &run : runs) {
            for (const QPointF &p : run.positions()) {
                first = std::min(first, p.x());
                last = std::max(last, p.x());
            }
        }
        if (!leftmost)
            left = first;
        if (!rightmost) {
            // The first glyph of the text beyond.
            right = line.horizontalAdvance();
            for (const QGlyphRun &run : line.glyphRuns()) {
                for (const QPointF &p : run.positions()) {
                    if (p.x() > last + 0.01)
                        right = std::min(right, p.x());
                }
            }
        }
    }
    const qreal shift = offset - left;
    if (leftmost)
        AddGlyphs(line.glyphRuns(int(start), 1), line, shift);
    AddGlyphs(runs, line, shift);
    if (rightmost && unit_end > pop)
        AddGlyphs(line.glyphRuns(int(pop), int(unit_end - pop)), line, shift);
    offset += right - left;
}

QList<QGlyphRun> TextStrip::WhereDrawn(const QTextLine &line, qsizetype from, qsizetype length)
{
    // Asked for part of a right-to-left run, Qt places its glyphs from
    // where the run begins, as if the rest were not there. Each is moved to where the
    // whole line has the same glyphs: the nearest such place to the right.
    QList<QGlyphRun> runs = line.glyphRuns(int(from), int(length));
    const QList<QGlyphRun> whole = line.glyphRuns();
    for (QGlyphRun &run : runs) {
        const QList<quint32> ids = run.glyphIndexes();
        QList<QPointF> positions = run.positions();
        if (ids.isEmpty() || !run.isRightToLeft())
            continue;
        qreal best = std::numeric_limits<qreal>::infinity();
        for (const QGlyphRun &full : whole) {
            if (full.rawFont() != run.rawFont())
                continue;
            const QList<quint32> full_ids = full.glyphIndexes();
            const QList<QPointF> full_positions = full.positions();
            for (qsizetype k = 0; k + ids.size() <= full_ids.size(); ++k) {
                const qreal move = full_positions[k].x() - positions[0].x();
                if (move < -0.01 || move >= best)
                    continue;
                bool same = true;
                for (qsizetype i = 0; i < ids.size() && same; ++i) {
                    same = full_ids[k + i] == ids[i]
                        && std::abs(full_positions[k + i].x() - positions[i].x() - move) < 0.01
                        && std::abs(full_positions[k + i].y() - positions[i].y()) < 0.01;
                }
                if (same)
                    best = move;
            }
        }
        if (!std::isfinite(best) || best == 0)
            continue;
        for (QPointF &p : positions)
            p.rx() += best;
        run.setPositions(positions);
    }
    return runs;
}

void TextStrip::AddGlyphs(const QList<QGlyphRun> &runs, const QTextLine &line, qreal shift)
{
    // Baseline at the face's ascent, as drawText places it, even where a
    // fallback face for another script is taller.
    const QPointF at(shift, metrics.ascent() - line.ascent());
    for (const QGlyphRun &run : runs) {
        const QList<quint32> ids = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(ids);
        for (qsizetype start = 0; start < ids.size(); start += glyphs_per_run) {
            const qsizetype n = std::min(glyphs_per_run, ids.size() - start);
            qreal lo = positions[start].x();
            qreal hi = lo;
            for (qsizetype i = start; i < start + n; ++i) {
                lo = std::min(lo, positions[i].x());
                hi = std::max(hi, positions[i].x() + advances[i].x());
            }
            QGlyphRun part = run;
            part.setGlyphIndexes(ids.mid(start, n));
            part.setPositions(positions.mid(start, n));
            chunks.push_back({shift + lo - slack, shift + hi + slack, at, std::move(part)});
        }
    }
}

void TextStrip::Draw(QPainter &painter, qreal left, qreal top, int view_width) const
{
    // The first chunk that, or any before it, reaches into view.
    const auto first = std::lower_bound(reach.begin(), reach.end(), -left);
    const QPointF origin(left, top);
    painter.setFont(font);
    for (auto it = chunks.begin() + (first - reach.begin());
         it != chunks.end() && left + it->left < view_width; ++it) {
        if (left + it->right <= 0)
            continue;
        painter.drawGlyphRun(origin + it->at, it->glyphs);
    }
}

QFont TickerFont(int point_size)
{
    // Courier New's metrics fit the text into the default 40 px strip; the
    // usual substitutes for plain "Courier" draw a taller line that would
    // never come into view there.
    QString family = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    for (const char *candidate : {"Courier New", "Liberation Mono", "Cousine"}) {
        if (QFontDatabase::hasFamily(QString::fromLatin1(candidate))) {
            family = QString::fromLatin1(candidate);
            break;
        }
    }
    QFont font;  // the application's font, for its default size
    font.setFamily(family);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setBold(true);
    // Glyphs placed between pixels, so that the scroll moves the ink evenly:
    // full hinting snaps them to whole pixels (and on Windows keeps the font
    // off the engine that can place them).
    font.setHintingPreference(QFont::PreferVerticalHinting);
    if (point_size > 0)
        font.setPointSize(point_size);
    return font;
}
