/*
 * Paints a copy of a Position, with the two squares of an optional last move marked, and rescales
 * it to the widget on every paint. setPosition stores both values and calls update(), so the
 * drawing happens later in paintEvent. paintEvent sizes a square from the widget's shorter side
 * and centres the eight-by-eight grid. It fills the squares, then draws each piece as an outlined
 * text path, then writes file letters below the board and rank digits to its left.
 */
#include "BoardView.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

using namespace chess;

namespace {

const QColor kLight(240, 217, 181);
const QColor kDark(181, 136, 99);
const QColor kLastMoveLight(247, 236, 116);
const QColor kLastMoveDark(218, 195, 50);

// The chess symbols of Unicode: U+2654 white king .. U+265F black pawn. The
// filled (black) set is drawn for both colours, white pieces filled white.
QString filledGlyph(PieceKind kind)
{
    // Indexed by the PieceKind value. Entry 0 belongs to None and is never drawn, because
    // paintEvent skips empty squares.
    static const char16_t glyphs[] = {0, 0x265F, 0x265E, 0x265D, 0x265C, 0x265B, 0x265A};
    return QString(QChar(glyphs[int(kind)]));
}

} // namespace

BoardView::BoardView(QWidget* parent) : QWidget(parent), position_(Position::starting())
{
    setMinimumSize(240, 240);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void BoardView::setPosition(const Position& position, const std::optional<Move>& lastMove)
{
    position_ = position;
    lastMove_ = lastMove;
    update();
}

void BoardView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // A margin of half a square holds the file letters and rank digits.
    const int side = std::min(width(), height());
    // Nine cells across leave half a cell of margin on each side for the labels. For example, a
    // 450-pixel side gives cell 50, so the board takes 400 pixels and each margin is 25.
    const double cell = side / 9.0;
    // Centres the board on both axes, so the longer axis of a non-square widget gets the wider
    // margins.
    const QPointF origin((width() - 8 * cell) / 2, (height() - 8 * cell) / 2);
    const auto cellRect = [&](int file, int rank) {
        // Screen y grows downward, so rank 7 gets row 0 at the top and rank 0 the bottom row,
        // which puts White at the bottom.
        return QRectF(origin.x() + file * cell, origin.y() + (7 - rank) * cell, cell, cell);
    };

    QFont pieceFont(QStringLiteral("DejaVu Sans"));
    pieceFont.setPixelSize(int(cell * 0.8));
    QFont labelFont = font();
    labelFont.setPixelSize(std::max(9, int(cell * 0.25)));

    for (int rank = 0; rank < 8; ++rank) {
        for (int file = 0; file < 8; ++file) {
            const Square square = squareAt(file, rank);
            // a1 (file 0, rank 0) gives 0, a dark square; h1 (7, 0) gives 1, a light one.
            const bool light = (file + rank) % 2 == 1;
            const bool marked = lastMove_ && (lastMove_->from == square || lastMove_->to == square);
            painter.fillRect(cellRect(file, rank),
                             marked ? (light ? kLastMoveLight : kLastMoveDark) : (light ? kLight : kDark));

            const Piece piece = position_.at(square);
            if (piece.empty())
                continue;
            // As a path, so that a white piece can be filled white and outlined black.
            QPainterPath glyph;
            glyph.addText(0, 0, pieceFont, filledGlyph(piece.kind));
            const QRectF bounds = glyph.boundingRect();
            // addText puts the baseline at y = 0, so the glyph is shifted until the centre of its
            // bounding box meets the centre of the cell.
            glyph.translate(cellRect(file, rank).center() - bounds.center());
            const bool white = piece.colour == Colour::White;
            // The outline thickens with the board and never falls below one pixel.
            painter.setPen(QPen(Qt::black, std::max(1.0, cell / 40)));
            painter.setBrush(white ? Qt::white : Qt::black);
            painter.drawPath(glyph);
        }
    }

    painter.setFont(labelFont);
    painter.setPen(palette().color(QPalette::WindowText));
    for (int i = 0; i < 8; ++i) {
        const QRectF column = cellRect(i, 0);
        // File letters go in a half-cell strip under the rank-0 row.
        painter.drawText(QRectF(column.left(), column.bottom(), cell, cell / 2), Qt::AlignCenter,
                         QString(QChar('a' + i)));
        const QRectF row = cellRect(0, i);
        // Rank digits go in a half-cell strip left of file a.
        painter.drawText(QRectF(row.left() - cell / 2, row.top(), cell / 2, cell), Qt::AlignCenter,
                         QString(QChar('1' + i)));
    }
}
