#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QStaticText>
#include <QSize>
#include <QString>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

// One line of text, laid out in pieces as it comes into view and drawn in
// pieces, so that neither a wrap nor a paint costs more for a 512 KB list of
// singers than for one line. Pieces are cut only between left-to-right
// stretches, so right-to-left names keep the order, joining and shaping that
// Qt gives the whole line; a right-to-left run too long for that is cut
// between two of its letters, preferably where they do not join, and its
// segments are drawn in the order the whole line has them. Always plain
// text, never markup.
class TextStrip {
public:
    // Lays out the text as far as `ahead` pixels now (all of it unless told
    // otherwise), the rest as LayOutTo asks.
    TextStrip(const QFont &face, const QString &text,
              qreal ahead = std::numeric_limits<qreal>::infinity());
    ~TextStrip();

    // Width of the text laid out so far, all of it once Complete(); height is
    // ascent plus descent, the box the text is drawn in.
    QSize Size() const { return {int(std::ceil(offset)), height}; }
    bool Complete() const;
    // Lays out at least the first `width` pixels of the text.
    void LayOutTo(qreal width);

    // Draws the text with its box's top-left corner at (left, top), skipping
    // runs outside [0, view_width).
    void Draw(QPainter &painter, int left, int top, int view_width) const;

private:
    // A piece drawn whole, or a short run of glyphs of a longer piece.
    struct Chunk {
        qreal left;   // ink may reach this far left of the text's left edge...
        qreal right;  // ...and this far right
        QPointF at;   // where `text`'s box, or `glyphs`' origin, goes
        QStaticText text;
        std::optional<QGlyphRun> glyphs;  // none: drawn whole as `text`
    };

    class StaticTextTest;

    void AddWhole(const QString &piece, qreal x, qreal width);
    // Returns the piece's width.
    qreal AddRuns(const QString &piece, qreal x);
    void AddPiece(qsizetype begin, qsizetype end);
    void LayOutNextPiece();
    // Where the segment of the right-to-left run [begin, end) that ends at
    // `end` begins.
    qsizetype SegmentStart(qsizetype begin, qsizetype end) const;
    // The direction of the first strong or explicit character at or after
    // `from` (left to right past the end).
    QChar::Direction NextStrong(qsizetype from);
    // The last strong or explicit direction before `to`.
    void Follow(qsizetype to);

    QFont font;
    QFontMetricsF metrics;
    QString text;
    std::unique_ptr<StaticTextTest> draws_as_static_text;
    qreal slack = 0;
    int height = 0;
    qreal offset = 0;  // width laid out so far

    // Where the layout has got to: the first character not laid out, and a
    // right-to-left run being laid out from its end.
    qsizetype next = 0;
    qsizetype run_begin = 0;
    qsizetype run_end = 0;
    QChar::Direction before = QChar::DirL;
    qsizetype scanned = 0;
    qsizetype strong_at = -1;

    // In order of `left`, with `reach` the largest `right` up to each chunk,
    // so the first chunk in view is found by a binary search.
    std::vector<Chunk> chunks;
    std::vector<qreal> reach;
};

// The ticker's face: Courier's metrics where available, bold, at the given
// point size (0 keeps the default size).
QFont TickerFont(int point_size);
