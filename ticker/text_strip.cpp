#include "ticker/text_strip.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Pieces break after a blank once this long; a left-to-right run without
// blanks breaks at a character boundary at twice this.
constexpr qsizetype piece_length = 24;
// A piece this long found no place to break (a long right-to-left stretch):
// it is drawn as short glyph runs of its one layout, not whole.
constexpr qsizetype long_piece = 8 * piece_length;
constexpr qsizetype glyphs_per_run = 24;

bool IsStrong(QChar::Direction d)
{
    return d == QChar::DirL || d == QChar::DirR || d == QChar::DirAL || d == QChar::DirAN;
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

// QChar::direction, looked up once for the usual letters.
QChar::Direction DirectionOf(QChar c)
{
    static const auto latin1 = [] {
        std::array<QChar::Direction, 256> table{};
        for (char16_t u = 0; u < table.size(); ++u)
            table[u] = QChar(u).direction();
        return table;
    }();
    return c.unicode() < latin1.size() ? latin1[c.unicode()] : c.direction();
}

// False when no character of the text can be right-to-left or change the
// direction of others, so every blank is a place to cut: the usual list.
bool MayHaveRightToLeft(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u >= 0x0590
            && (u <= 0x08FF || (u >= 0xFB1D && u <= 0xFEFF) || u == 0x200F || (u >= 0x202A && u <= 0x202E)
                || (u >= 0x2066 && u <= 0x2069) || c.isSurrogate());
    });
}

// Where the line can be cut into pieces laid out on their own without
// changing a glyph: between two left-to-right stretches of the paragraph,
// whose order the bidirectional algorithm never changes. Ends with the text's
// length.
std::vector<qsizetype> PieceEnds(const QString &text)
{
    const bool bidi = MayHaveRightToLeft(text);
    std::vector<qsizetype> ends;
    // Direction of the first strong character at or after `from`.
    const auto next_strong = [&text](qsizetype from) {
        for (; from < text.size(); ++from) {
            const QChar::Direction d = DirectionOf(text[from]);
            if (IsStrong(d) || IsExplicit(d))
                return d;
        }
        return QChar::DirL;
    };
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    QChar::Direction before = QChar::DirL;  // the last strong one so far
    qsizetype start = 0;
    qsizetype scanned = 0;
    qsizetype pos = 0;
    while ((pos = graphemes.toNextBoundary()) != -1 && pos < text.size()) {
        for (; bidi && scanned < pos; ++scanned) {
            const QChar::Direction d = DirectionOf(text[scanned]);
            // Embeddings and isolates: no cut from here on.
            if (IsStrong(d) || IsExplicit(d))
                before = d;
        }
        if (IsExplicit(before))
            break;
        const qsizetype length = pos - start;
        const bool after_blank = text[pos - 1] == u' ';
        if (((length >= piece_length && after_blank) || length >= 2 * piece_length) && before == QChar::DirL
            && (!bidi || next_strong(pos) == QChar::DirL)) {
            ends.push_back(pos);
            start = pos;
        }
    }
    ends.push_back(text.size());
    return ends;
}

// Tells whether a piece drawn on its own is known to match the whole line's
// drawing to the pixel: left-to-right letters of the primary face, no marks
// to stack. The rest goes through glyph runs, which carry the whole layout's
// positions.
class StaticTextTest {
public:
    explicit StaticTextTest(const QFont &font) : face(QRawFont::fromFont(font))
    {
        for (char16_t c = 0; c < latin1.size(); ++c)
            latin1[c] = Plain(QChar(c));
    }

    bool operator()(const QString &piece) const
    {
        return std::all_of(piece.begin(), piece.end(), [this](QChar c) {
            return c.unicode() < latin1.size() ? latin1[c.unicode()] : Plain(c);
        });
    }

private:
    bool Plain(QChar c) const
    {
        const QChar::Direction d = c.direction();
        return d != QChar::DirR && d != QChar::DirAL && d != QChar::DirAN && !c.isMark() && !c.isSurrogate()
            && face.supportsCharacter(c);
    }

    QRawFont face;
    std::array<bool, 256> latin1{};  // the usual letters, looked up once
};

}  // namespace

void TextStrip::AddWhole(const QString &piece, qreal offset, qreal width)
{
    QStaticText staticText(piece);
    staticText.setTextFormat(Qt::PlainText);
    staticText.setPerformanceHint(QStaticText::AggressiveCaching);
    chunks.push_back({offset - slack, offset + width + slack, QPointF(offset, 0), std::move(staticText), std::nullopt});
}

qreal TextStrip::AddRuns(const QString &piece, qreal offset)
{
    QTextLayout layout(piece, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    // As QPainter::drawText lays out a line: left to right as a paragraph,
    // whatever the first letter's script.
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return 0;
    // Baseline at the face's ascent, as drawText places it, even where a
    // fallback face for another script is taller.
    const QPointF at(offset, QFontMetricsF(font).ascent() - line.ascent());
    for (const QGlyphRun &run : line.glyphRuns()) {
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
            chunks.push_back({offset + lo - slack, offset + hi + slack, at, {}, std::move(part)});
        }
    }
    return line.naturalTextWidth();
}

TextStrip::TextStrip(const QFont &face, const QString &text) : font(face)
{
    const QFontMetricsF metrics(font);
    // Room for ink beyond a glyph's advance: overhangs, marks.
    slack = metrics.height() / 2;
    const StaticTextTest draws_as_static_text(font);
    qreal offset = 0;
    qsizetype start = 0;
    for (const qsizetype end : PieceEnds(text)) {
        const QString piece = text.mid(start, end - start);
        if (piece.size() > long_piece || !draws_as_static_text(piece)) {
            offset += AddRuns(piece, offset);
        } else if (!piece.isEmpty()) {
            const qreal width = metrics.horizontalAdvance(piece);
            AddWhole(piece, offset, width);
            offset += width;
        }
        start = end;
    }
    // Only glyph runs of a right-to-left stretch come out of order.
    const auto by_left = [](const Chunk &a, const Chunk &b) { return a.left < b.left; };
    if (!std::is_sorted(chunks.begin(), chunks.end(), by_left))
        std::sort(chunks.begin(), chunks.end(), by_left);
    qreal furthest = -1e30;
    reach.reserve(chunks.size());
    for (const Chunk &c : chunks)
        reach.push_back(furthest = std::max(furthest, c.right));
    size = QSize(int(std::ceil(offset)), int(std::ceil(metrics.ascent() + metrics.descent())));
}

void TextStrip::Draw(QPainter &painter, int left, int top, int view_width) const
{
    // The first chunk that, or any before it, reaches into view.
    const auto first = std::lower_bound(reach.begin(), reach.end(), qreal(-left));
    const QPointF origin(left, top);
    painter.setFont(font);
    for (auto it = chunks.begin() + (first - reach.begin());
         it != chunks.end() && left + it->left < view_width; ++it) {
        if (left + it->right <= 0)
            continue;
        if (!it->glyphs)
            painter.drawStaticText(origin + it->at, it->text);
        else
            painter.drawGlyphRun(origin + it->at, *it->glyphs);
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
    if (point_size > 0)
        font.setPointSize(point_size);
    return font;
}
