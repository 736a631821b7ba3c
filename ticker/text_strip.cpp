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
#include <memory>

namespace {

// Pieces break after a blank once this long; a left-to-right run without
// blanks breaks at a character boundary at twice this.
constexpr qsizetype piece_length = 24;
// A piece that found no such place within this many characters (a
// right-to-left stretch, or one under an embedding) is laid out in segments of
// at most this length, so that no layout grows with the message.
constexpr qsizetype long_piece = 8 * piece_length;
constexpr qsizetype glyphs_per_run = 24;

bool IsRightToLeftLetter(QChar c)
{
    const QChar::Direction d = c.direction();
    return (d == QChar::DirR || d == QChar::DirAL) && !c.isMark();
}

// Whether cursive joining links `before` to `after` (Arabic letters that
// connect); a cut between them would show both unjoined.
bool Joined(QChar before, QChar after)
{
    const auto forward = before.joiningType();
    const auto backward = after.joiningType();
    return (forward == QChar::Joining_Dual || forward == QChar::Joining_Left || forward == QChar::Joining_Causing)
        && (backward == QChar::Joining_Dual || backward == QChar::Joining_Right
            || backward == QChar::Joining_Causing);
}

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

// QChar::direction, looked up once for every code unit: a right-to-left run
// of a few megabytes is scanned in a few milliseconds.
QChar::Direction DirectionOf(QChar c)
{
    static const auto table = [] {
        auto directions = std::make_unique<std::array<quint8, 0x10000>>();
        for (char32_t u = 0; u < directions->size(); ++u)
            (*directions)[u] = quint8(QChar(char16_t(u)).direction());
        return directions;
    }();
    return QChar::Direction((*table)[c.unicode()]);
}

// Tells whether a piece drawn on its own is known to match the whole line's
// drawing to the pixel: left-to-right letters of the primary face, no marks
// to stack. The rest goes through glyph runs, which carry the whole layout's
// positions.
}  // namespace

class TextStrip::StaticTextTest {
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

void TextStrip::AddWhole(const QString &piece, qreal x, qreal width)
{
    QStaticText staticText(piece);
    staticText.setTextFormat(Qt::PlainText);
    staticText.setPerformanceHint(QStaticText::AggressiveCaching);
    chunks.push_back({x - slack, x + width + slack, QPointF(x, 0), std::move(staticText), std::nullopt});
}

qreal TextStrip::AddRuns(const QString &piece, qreal x)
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
    const QPointF at(x, metrics.ascent() - line.ascent());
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
            chunks.push_back({x + lo - slack, x + hi + slack, at, {}, std::move(part)});
        }
    }
    // Where the next piece begins, as in the whole line: the sum of the
    // advances, without the last glyph's overhang.
    return line.horizontalAdvance();
}

TextStrip::TextStrip(const QFont &face, const QString &line, qreal ahead)
    : font(face), metrics(face), text(line), draws_as_static_text(std::make_unique<StaticTextTest>(face))
{
    // Room for ink beyond a glyph's advance: overhangs, marks.
    slack = metrics.height() / 2;
    height = int(std::ceil(metrics.ascent() + metrics.descent()));
    LayOutTo(ahead);
}

TextStrip::~TextStrip() = default;

bool TextStrip::Complete() const
{
    return next >= text.size() && run_end <= run_begin;
}

void TextStrip::LayOutTo(qreal width)
{
    const qsizetype first_new = qsizetype(chunks.size());
    while (offset < width + slack && !Complete())
        LayOutNextPiece();
    if (qsizetype(chunks.size()) == first_new)
        return;
    // Only glyph runs of a right-to-left stretch come out of order.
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

void TextStrip::AddPiece(qsizetype begin, qsizetype end)
{
    const QString piece = text.mid(begin, end - begin);
    if (piece.size() > long_piece || !(*draws_as_static_text)(piece)) {
        offset += AddRuns(piece, offset);
    } else if (!piece.isEmpty()) {
        const qreal width = metrics.horizontalAdvance(piece);
        AddWhole(piece, offset, width);
        offset += width;
    }
}

QChar::Direction TextStrip::NextStrong(qsizetype from)
{
    if (strong_at < from) {
        for (strong_at = from; strong_at < text.size(); ++strong_at) {
            const QChar::Direction d = DirectionOf(text[strong_at]);
            if (IsStrong(d) || IsExplicit(d))
                break;
        }
    }
    return strong_at < text.size() ? DirectionOf(text[strong_at]) : QChar::DirL;
}

void TextStrip::Follow(qsizetype to)
{
    for (; scanned < to; ++scanned) {
        const QChar::Direction d = DirectionOf(text[scanned]);
        if (IsStrong(d) || IsExplicit(d))
            before = d;
    }
}

qsizetype TextStrip::SegmentStart(qsizetype begin, qsizetype end) const
{
    if (end - begin <= long_piece)
        return begin;
    // Between two right-to-left letters the pieces keep every level of the
    // whole line, so the run's segments can simply be drawn in reverse;
    // where the letters do not join, nothing of the drawing changes at all.
    for (const bool keep_joining : {true, false}) {
        for (qsizetype i = end - 2 * piece_length; i > end - long_piece; --i) {
            const QChar a = text[i - 1];
            const QChar b = text[i];
            if (IsRightToLeftLetter(b) && (IsRightToLeftLetter(a) || (!keep_joining && a.isMark()))
                && !(keep_joining && Joined(a, b)))
                return i;
        }
    }
    qsizetype i = end - long_piece;
    while (i > begin && (text[i].isMark() || text[i].isLowSurrogate()))
        --i;
    return i;
}

void TextStrip::LayOutNextPiece()
{
    // A right-to-left run is shown from its end: the segment laid out next is
    // the one to the left of what is on the strip already.
    if (run_end > run_begin) {
        const qsizetype segment = SegmentStart(run_begin, run_end);
        offset += AddRuns(text.mid(segment, run_end - segment), offset);
        run_end = segment;
        return;
    }
    // The next place to cut between two left-to-right stretches, whose order
    // the bidirectional algorithm never changes, within a bounded window.
    const qsizetype window_end = std::min(text.size(), next + long_piece + 8);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text.constData() + next,
                                  int(window_end - next));
    const QChar::Direction before_piece = before;
    const qsizetype scanned_before = scanned;
    qsizetype last_boundary = next;
    for (qsizetype at = 0; (at = graphemes.toNextBoundary()) != -1;) {
        const qsizetype pos = next + at;
        if (pos - next > long_piece || (pos == window_end && window_end < text.size()))
            break;
        last_boundary = pos;
        if (pos >= text.size()) {
            AddPiece(next, pos);
            Follow(pos);
            next = pos;
            return;
        }
        Follow(pos);
        if (IsExplicit(before))
            break;
        const qsizetype length = pos - next;
        const bool after_blank = text[pos - 1] == u' ';
        if (((length >= piece_length && after_blank) || length >= 2 * piece_length) && before == QChar::DirL
            && NextStrong(pos) == QChar::DirL) {
            AddPiece(next, pos);
            next = pos;
            return;
        }
    }
    // No place within reach: a long right-to-left run, or text under an
    // embedding. The part before the run's first letter goes on its own.
    before = before_piece;
    scanned = scanned_before;
    qsizetype first = next;
    while (first < last_boundary && !IsRightToLeftLetter(text[first]))
        ++first;
    if (first == last_boundary) {
        // Under an embedding: cut anyway, at a character boundary.
        AddPiece(next, last_boundary);
        Follow(last_boundary);
        next = last_boundary;
        return;
    }
    if (first > next) {
        AddPiece(next, first);
        Follow(first);
        next = first;
        return;
    }
    // The run: up to its last letter, digit or mark before the next
    // left-to-right letter. Blanks and punctuation after it belong to what
    // follows, as the bidirectional algorithm places them.
    qsizetype end = first;
    for (qsizetype i = first; i < text.size(); ++i) {
        const QChar::Direction d = DirectionOf(text[i]);
        if (d == QChar::DirL || IsExplicit(d))
            break;
        if (d == QChar::DirR || d == QChar::DirAL || d == QChar::DirEN || d == QChar::DirAN || d == QChar::DirNSM)
            end = i + 1;
    }
    run_begin = first;
    run_end = end;
    Follow(end);
    next = end;
    LayOutNextPiece();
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
