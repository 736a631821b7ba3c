#pragma once

#include <QFont>
#include <QSize>
#include <QStaticText>
#include <QString>
#include <vector>

class QPainter;

// One line of text, laid out once and drawn in pieces, so that a paint costs
// the same for a 70 KB list of singers as for one line: only the pieces in
// view are drawn. Always plain text, never markup.
class TextStrip {
public:
    TextStrip(const QFont &face, const QString &text);

    // Width of the laid-out text; height is ascent plus descent, the box the
    // text is drawn in.
    QSize Size() const { return size; }

    // Draws the text with its box's top-left corner at (left, top), skipping
    // pieces outside [0, view_width).
    void Draw(QPainter &painter, int left, int top, int view_width) const;

private:
    struct Piece {
        qreal offset;  // from the text's left edge
        qreal width;
        QStaticText text;
    };

    QFont font;
    std::vector<Piece> pieces;
    QSize size;
};

// The ticker's face: Courier's metrics where available, bold, at the given
// point size (0 keeps the default size).
QFont TickerFont(int point_size);
