#include "ticker/text_strip.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

namespace {

// Pieces break after a blank once this long, so shaping across a break is
// rare; a run without blanks breaks at a character boundary at twice this.
constexpr qsizetype piece_length = 24;

std::vector<QString> SplitIntoPieces(const QString &text)
{
    std::vector<QString> out;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    qsizetype pos = 0;
    while ((pos = graphemes.toNextBoundary()) != -1) {
        const qsizetype length = pos - start;
        const bool after_blank = text[pos - 1] == u' ';
        if ((length >= piece_length && after_blank) || length >= 2 * piece_length) {
            out.push_back(text.mid(start, length));
            start = pos;
        }
    }
    if (start < text.size())
        out.push_back(text.mid(start));
    return out;
}

}  // namespace

TextStrip::TextStrip(const QFont &face, const QString &text) : font(face)
{
    const QFontMetricsF metrics(font);
    qreal offset = 0;
    for (const QString &piece : SplitIntoPieces(text)) {
        QStaticText staticText(piece);
        staticText.setTextFormat(Qt::PlainText);
        staticText.setPerformanceHint(QStaticText::AggressiveCaching);
        const qreal width = metrics.horizontalAdvance(piece);
        pieces.push_back({offset, width, std::move(staticText)});
        offset += width;
    }
    size = QSize(int(std::ceil(offset)), int(std::ceil(metrics.ascent() + metrics.descent())));
}

void TextStrip::Draw(QPainter &painter, int left, int top, int view_width) const
{
    // First piece whose right end is in view.
    auto it = std::lower_bound(pieces.begin(), pieces.end(), -left,
                               [](const Piece &p, qreal x) { return p.offset + p.width < x; });
    painter.setFont(font);
    for (; it != pieces.end() && left + it->offset < view_width; ++it)
        painter.drawStaticText(QPointF(left + it->offset, top), it->text);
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
    if (point_size > 0)
        font.setPointSize(point_size);
    return font;
}
