// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ticker/text_strip.h"

#include <QFontDatabase>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <utility>

#include "ticker/text_prep.h"

namespace {

constexpr qsizetype glyphs_per_run = 24;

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

}  // namespace

TextStrip::TextStrip(const QFont &face, const QStringList &lines, qreal ahead)
    : font(face), metrics(face), entries(lines)
{
    // Room for ink beyond a glyph's advance: overhangs, marks.
    slack = metrics.height() / 2;
    height = int(std::ceil(metrics.ascent() + metrics.descent()));
    last_seen = LastSeen(entries);
    LayOutTo(ahead);
}

bool TextStrip::ReplaceFrom(qsizetype first, const QStringList &rest)
{
    if (first < 0 || first > entries.size())
        return false;
    const bool not_begun = !long_entry;
    // The entry before is laid out with what follows it, the gap or the
    // line's end: once it is, the entries may change only where they had
    // the gap already.
    const bool free = first == 0 ? entry == 0 && not_begun
                                 : entry < first - 1 || (entry == first - 1 && not_begun)
                                       || (entry == first && not_begun && first < entries.size());
    if (!free)
        return false;
    entries = entries.mid(0, first) + rest;
    last_seen = LastSeen(entries);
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

void TextStrip::LayOutNext()
{
    const QString &e = entries.at(entry);
    if (!long_entry) {
        if (LongEntry::LaidOutWhole(e)) {
            LayOutPart(0, e.size(), false, 0);
            NextEntry();
            return;
        }
        long_entry.emplace(e, entry >= last_seen,
                           [this](const QString &text, qsizetype i) { return OwnGlyphs(font, text, i); });
    }
    const auto [begin, end] = long_entry->NextPart();
    LayOutPart(begin, end, long_entry->RightToLeft(), long_entry->Trailing());
    if (long_entry->Done()) {
        NextEntry();
        long_entry.reset();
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

void TextStrip::LayOutPart(qsizetype begin, qsizetype end, bool right_to_left, qsizetype trailing)
{
    const QString &e = entries.at(entry);
    const PartWindow window = MakePartWindow(e, begin, end, right_to_left, trailing, script_before,
                                             EntryTail(entries, entry, last_seen));
    const qsizetype start = window.start;
    const qsizetype pop = window.pop;
    const qsizetype unit_end = window.unit_end;
    const bool leftmost = window.leftmost;
    const bool rightmost = window.rightmost;

    QTextLayout layout(window.text, font);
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
    const QList<QGlyphRun> runs = WhereDrawn(line, window.from, end - begin);
    qreal left = start > 0 ? PenX(line, start, 1) : 0;
    qreal right = unit_end < window.text.size() ? PenX(line, unit_end, 1) : line.horizontalAdvance();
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
