// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ticker/long_entry.h"

#include <QGlyphRun>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <optional>
#include <tuple>

#include "ticker/text_prep.h"

namespace {

constexpr QChar first_strong_isolate(0x2068);
constexpr QChar pop_directional_isolate(0x2069);
constexpr QChar pop_directional_formatting(0x202c);

}  // namespace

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

bool IsBlank(QStringView entry)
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

bool HasScript(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return QChar::script(c) > QChar::Script_Common && category != QChar::Mark_NonSpacing
        && category != QChar::Mark_SpacingCombining && category != QChar::Mark_Enclosing;
}

std::vector<bool> Boundaries(const QString &text, qsizetype begin, qsizetype end)
{
    std::vector<bool> at(size_t(end - begin + 1), false);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text.constData() + begin, int(end - begin));
    for (qsizetype i = 0; i != -1; i = graphemes.toNextBoundary())
        at[size_t(i)] = true;
    return at;
}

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

QString EntryCloser(QStringView entry)
{
    bool own = true;         // the entry's own isolate still open
    std::vector<bool> open;  // inside it or, once it is closed, on the line's level: true for an isolate
    for (QChar c : entry) {
        if (!IsExplicitUnit(c.unicode()))
            continue;
        switch (c.direction()) {
        case QChar::DirLRI: case QChar::DirRLI: case QChar::DirFSI:
            open.push_back(true);
            break;
        case QChar::DirPDI:
            // Closes the innermost isolate with all inside it; with none
            // open, the entry's own, and after that nothing.
            if (std::find(open.begin(), open.end(), true) != open.end()) {
                while (!open.back())
                    open.pop_back();
                open.pop_back();
            } else if (own) {
                own = false;
                open.clear();
            }
            break;
        case QChar::DirPDF:
            if (!open.empty() && !open.back())
                open.pop_back();
            break;
        default:
            open.push_back(false);
            break;
        }
    }
    // A pop of an isolate closes the embeddings inside it too.
    QString closer(std::count(open.begin(), open.end(), true), pop_directional_isolate);
    if (!own)
        closer += QString(std::find(open.begin(), open.end(), true) - open.begin(), pop_directional_formatting);
    return closer;
}

qsizetype LastSeen(const QStringList &entries)
{
    qsizetype last = entries.size() - 1;
    while (last >= 0 && IsBlank(entries.at(last)))
        --last;
    return last;
}

QString EntryTail(const QStringList &entries, qsizetype index, qsizetype last_seen)
{
    if (index == entries.size() - 1)
        return {};
    if (index >= last_seen)
        return EntryGap();
    QString next = QStringLiteral("!");
    qsizetype seen = 0;
    for (qsizetype k = index + 1; k < entries.size() && seen < LongEntry::longest && next == u'!'; ++k) {
        const QString &e = entries.at(k);
        for (qsizetype i = 0; i < e.size() && seen < LongEntry::longest; ++i, ++seen) {
            if (!e[i].isLowSurrogate() && HasScript(CodePointAt(e, i))) {
                next = e.mid(i, e[i].isHighSurrogate() ? 2 : 1);
                break;
            }
        }
    }
    return EntryGap() + first_strong_isolate + next;
}

PartWindow MakePartWindow(const QString &e, qsizetype begin, qsizetype end, bool right_to_left, qsizetype trailing,
                          const QString &script_before, const QString &tail)
{
    // The script the line has before the entry, isolated; the isolate the
    // entry stands in, with the text on either side of the part and what
    // the entry leaves open closed; and what follows in the line. Whole
    // graphemes of it: half an emoji would be a box of its own.
    constexpr qsizetype context = LongEntry::context;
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
        while (after > 1 && IsBlank(QStringView(e).mid(end + after - 1, 1)))
            --after;
    }
    PartWindow w;
    QString &window = w.text;
    window.reserve(end - begin + 32);
    if (begin == 0 && !script_before.isEmpty())
        window += QChar(0x2066) + script_before + pop_directional_isolate + EntryGap();
    w.start = window.size();
    // Past the entry's start the context before the part must not decide
    // the direction: the entry's own is given.
    window += begin == 0 ? first_strong_isolate : right_to_left ? QChar(0x2067) : QChar(0x2066);
    window += QStringView(e).mid(begin - before, end - begin + before + after);
    w.pop = window.size();
    w.rightmost = right_to_left ? begin == 0 : end == e.size();
    if (w.rightmost)
        window += QStringView(e).right(trailing);
    if (end + trailing == e.size())
        window += EntryCloser(e);
    window += pop_directional_isolate;
    window += tail;
    w.unit_end = tail.size() > EntryGap().size() ? window.size() - (tail.size() - EntryGap().size()) : window.size();
    w.from = w.start + 1 + before;
    w.leftmost = right_to_left ? end + trailing == e.size() : begin == 0;
    return w;
}

bool LongEntry::LaidOutWhole(const QString &e)
{
    // Embeddings and isolates leave few places to cut: an entry with them is
    // laid out whole up to the longest part there is.
    return e.size() <= longest
        || (e.size() <= widest_part && std::any_of(e.begin(), e.end(), [](QChar c) { return IsExplicit(c.direction()); }));
}

LongEntry::LongEntry(const QString &entry, bool line_ends, Apart own_glyphs)
    : e(entry), apart(std::move(own_glyphs)), rest_end(entry.size())
{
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
    if (right_to_left && line_ends) {
        while (trailing < e.size() && e[e.size() - 1 - trailing].direction() == QChar::DirWS)
            ++trailing;
        rest_end -= trailing;
    }
}

std::pair<qsizetype, qsizetype> LongEntry::NextPart()
{
    const qsizetype cut = NextCut();
    if (right_to_left) {
        const qsizetype end = rest_end;
        rest_end = cut;
        return {cut, end};
    }
    const qsizetype begin = rest_begin;
    rest_begin = cut;
    return {begin, cut};
}

qsizetype LongEntry::NextCut() const
{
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
    const auto find = [&](qsizetype shortest, qsizetype longest_cut, bool apart_only) -> qsizetype {
        const qsizetype near = from + step * shortest;
        const qsizetype far = from + step * std::min(longest_cut, rest - 1);
        const qsizetype lo = std::max<qsizetype>(0, std::min(near, far) - 2);
        const qsizetype hi = std::min(e.size(), std::max(near, far) + 2);
        const std::vector<bool> boundary = Boundaries(e, lo, hi);
        const auto at_boundary = [&](qsizetype i) { return i <= lo || i >= hi || boundary[size_t(i - lo)]; };
        for (qsizetype i = near; i != far + step; i += step) {
            if (i <= 0 || i + 1 >= e.size())
                continue;
            if (!own(e[i - 1]) || !own(e[i]) || !at_boundary(i - 1) || !at_boundary(i) || !at_boundary(i + 1))
                continue;
            if (!LevelGround(i))
                continue;
            const bool joined = e[i - 1].joiningType() == QChar::Joining_Dual
                && (e[i].joiningType() == QChar::Joining_Dual || e[i].joiningType() == QChar::Joining_Right);
            if (!(apart_only && joined) && apart(e, i))
                return i;
        }
        return -1;
    };
    for (const auto &[shortest, longest_cut, apart_only] :
         {std::tuple{shortest_part, longest_part, true}, {shortest_part, longest_part, false},
          {longest_part, widest_part, false}}) {
        if (const qsizetype cut = find(shortest, longest_cut, apart_only); cut >= 0)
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
