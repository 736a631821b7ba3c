// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "ticker/long_entry.h"

class QPainter;
class QTextLine;

// The ticker's line: the entries of the message (its lines) in their order,
// left to right, five blanks apart. Each entry is laid out on its own, as Qt
// draws it inside a first-strong isolate of a left-to-right line, so a list
// of right-to-left names reads in the list's order, whatever marks, isolates
// and emoji a name carries. Laid out as it comes into view and drawn in short
// runs, so that neither a wrap nor a paint costs more for a 512 KB list of
// singers than for one line. Always plain text, never markup. The words
// (entry, part, window, tail, slack, reach) are those of ticker/long_entry.h.
class TextStrip {
public:
    // Lays out the text as far as `ahead` pixels now (all of it unless told
    // otherwise), the rest as LayOutTo asks.
    TextStrip(const QFont &face, const QStringList &entries,
              qreal ahead = std::numeric_limits<qreal>::infinity());
    // A text of one entry.
    TextStrip(const QFont &face, const QString &text, qreal ahead = std::numeric_limits<qreal>::infinity())
        : TextStrip(face, QStringList{text}, ahead)
    {
    }

    // Width of the text laid out so far, all of it once Complete(); height is
    // ascent plus descent, the box the text is drawn in.
    QSize Size() const { return {int(std::ceil(offset)), height}; }
    bool Complete() const { return entry >= entries.size(); }
    // Lays out at least the first `width` pixels of the text.
    void LayOutTo(qreal width);
    // The entries from `first` on become `rest`, when nothing of them, nor
    // of the entry before them, is laid out yet: what is laid out stays
    // exactly as it is. False, with nothing changed, otherwise.
    bool ReplaceFrom(qsizetype first, const QStringList &rest);

    // Draws the text with its box's top-left corner at (left, top), skipping
    // runs outside [0, view_width).
    void Draw(QPainter &painter, qreal left, qreal top, int view_width) const;

private:
    // A short run of glyphs.
    struct Chunk {
        qreal left;   // ink may reach this far left of the text's left edge...
        qreal right;  // ...and this far right
        QPointF at;   // where the glyphs' origin goes
        QGlyphRun glyphs;
    };

    void LayOutNext();
    void NextEntry();
    // Lays out the part [begin, end) of the current entry and puts it next
    // on the strip.
    void LayOutPart(qsizetype begin, qsizetype end, bool right_to_left, qsizetype trailing);
    // The glyphs of the characters [from, from + length) of the line, where
    // the line draws them.
    static QList<QGlyphRun> WhereDrawn(const QTextLine &line, qsizetype from, qsizetype length);
    // Adds glyphs of the line, moved by `shift`.
    void AddGlyphs(const QList<QGlyphRun> &runs, const QTextLine &line, qreal shift);

    QFont font;
    QFontMetricsF metrics;
    QStringList entries;
    qreal slack = 0;
    int height = 0;
    qreal offset = 0;  // width laid out so far
    qsizetype last_seen = -1;  // last entry with more than blanks: the line ends after it
    QString script_before;     // the last character of a script of its own before the entry

    // Where the layout has got to: the entry being laid out, and for one too
    // long to lay out at once, what of it is not laid out yet.
    qsizetype entry = 0;
    std::optional<LongEntry> long_entry;

    // In order of `left`, with `reach` the largest `right` up to each chunk,
    // so the first chunk in view is found by a binary search.
    std::vector<Chunk> chunks;
    std::vector<qreal> reach;
};

// The ticker's face: Courier's metrics where available, bold, at the given
// point size (0 keeps the default size).
QFont TickerFont(int point_size);
