#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QStaticText>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

class QPainter;

// One line of text, laid out once and drawn in pieces, so that a paint costs
// the same for a 70 KB list of singers as for one line: only the pieces in
// view are drawn. Pieces are cut only between left-to-right stretches, so
// right-to-left names keep the order, joining and shaping that Qt gives the
// whole line; a long stretch with no such cut is laid out whole and drawn as
// short glyph runs. Always plain text, never markup.
class TextStrip {
public:
    TextStrip(const QFont &face, const QString &text);

    // Width of the laid-out text; height is ascent plus descent, the box the
    // text is drawn in.
    QSize Size() const { return size; }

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

    void AddWhole(const QString &piece, qreal offset, qreal width);
    // Returns the piece's width.
    qreal AddRuns(const QString &piece, qreal offset);

    QFont font;
    qreal slack = 0;

    // In order of `left`, with `reach` the largest `right` up to each chunk,
    // so the first chunk in view is found by a binary search.
    std::vector<Chunk> chunks;
    std::vector<qreal> reach;
    QSize size;
};

// The ticker's face: Courier's metrics where available, bold, at the given
// point size (0 keeps the default size).
QFont TickerFont(int point_size);
