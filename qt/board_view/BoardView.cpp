/*
 * Paints a chess position on a square board scaled to the widget, and turns mouse and wheel input
 * into signals. geometry() sets the cell size and origin from the current widget size. squareRect
 * and squareAt map between squares and points through it, both honouring flipped_, so painting and
 * hit-testing agree. A press picks a piece of the side to move and starts a drag; a release or a
 * second click hands the two squares to tryMove, which alone emits moveMade. setPosition clears
 * any pick, so a pick never outlives its position.
 */
#include "qt/board_view/BoardView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>

namespace {

const QColor kLight(240, 217, 181);
const QColor kDark(181, 136, 99);
const QColor kLastMoveLight(247, 236, 116);
const QColor kLastMoveDark(218, 195, 50);
// Translucent, so the picked square's own light, dark or last-move colour still shows beneath it.
const QColor kPicked(120, 170, 90, 170);

// The chess symbols of Unicode: U+265F black pawn .. U+265A black king. The
// filled set is drawn for both colours, white pieces filled white.
QString filledGlyph(chess::PieceKind kind)
{
    static const char16_t glyphs[] = {0, 0x265F, 0x265E, 0x265D, 0x265C, 0x265B, 0x265A};
    return QString(QChar(glyphs[int(kind)]));
}

constexpr int kWheelStep = 120;  // one notch of a common wheel, in eighths of a degree

}  // namespace

// Height-for-width keeps the board square inside layouts; the starting position shows until
// setPosition is called.
BoardView::BoardView(QWidget* parent) : QWidget(parent), position_(chess::Position::starting())
{
    setMinimumSize(200, 200);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void BoardView::setPosition(const chess::Position& position, const std::optional<chess::Move>& lastMove)
{
    position_ = position;
    lastMove_ = lastMove;
    // A pick or drag belongs to the old position, where its square may now be empty or hold the
    // other side's piece.
    picked_ = chess::kNoSquare;
    dragging_ = false;
    update();
}

void BoardView::setFlipped(bool flipped)
{
    flipped_ = flipped;
    update();
}

BoardView::Geometry BoardView::geometry() const
{
    // A margin of half a square on each side holds the file letters and rank digits.
    const double cell = std::min(width(), height()) / 9.0;
    // For a 480 by 480 widget, cell is 53.33 and origin is (26.67, 26.67), leaving half a cell
    // around the eight cells; a wider widget gets a larger x offset and the board stays centred.
    return {cell, QPointF((width() - 8 * cell) / 2, (height() - 8 * cell) / 2)};
}

QRectF BoardView::squareRect(chess::Square square) const
{
    const Geometry g = geometry();
    // Unflipped, a1 (file 0, rank 0) gets column 0 and row 7, the bottom-left cell; flipped, it
    // gets column 7 and row 0, the top-right cell.
    const int column = flipped_ ? 7 - chess::fileOf(square) : chess::fileOf(square);
    const int row = flipped_ ? chess::rankOf(square) : 7 - chess::rankOf(square);
    return {g.origin.x() + column * g.cell, g.origin.y() + row * g.cell, g.cell, g.cell};
}

chess::Square BoardView::squareAt(const QPointF& point) const
{
    const Geometry g = geometry();
    // floor rather than int() truncation, so a point up to one cell left of or above the board
    // gives -1 and is rejected instead of landing in column or row 0.
    const int column = int(std::floor((point.x() - g.origin.x()) / g.cell));
    const int row = int(std::floor((point.y() - g.origin.y()) / g.cell));
    if (column < 0 || column > 7 || row < 0 || row > 7)
        return chess::kNoSquare;
    // Inverts squareRect's mapping, so the square under a point is the one painted there.
    return flipped_ ? chess::squareAt(7 - column, row) : chess::squareAt(column, 7 - row);
}

void BoardView::drawPiece(QPainter& painter, chess::Piece piece, const QPointF& centre, double cell) const
{
    QFont pieceFont(QStringLiteral("DejaVu Sans"));
    // Glyph height follows the cell, kept at one pixel or more for tiny boards.
    pieceFont.setPixelSize(std::max(1, int(cell * 0.8)));
    // As a path, so that a white piece can be filled white and outlined black.
    QPainterPath glyph;
    glyph.addText(0, 0, pieceFont, filledGlyph(piece.kind));
    // Centres the glyph's drawn outline, not its text baseline, on the given point.
    glyph.translate(centre - glyph.boundingRect().center());
    painter.setPen(QPen(Qt::black, std::max(1.0, cell / 40)));
    painter.setBrush(piece.colour == chess::Colour::White ? Qt::white : Qt::black);
    painter.drawPath(glyph);
}

void BoardView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Geometry g = geometry();

    for (chess::Square square = 0; square < 64; ++square) {
        // a1 has file plus rank 0, so it is dark, as on a real board.
        const bool light = (chess::fileOf(square) + chess::rankOf(square)) % 2 == 1;
        const bool marked = lastMove_ && !lastMove_->isNull() && (lastMove_->from == square || lastMove_->to == square);
        const QRectF rect = squareRect(square);
        painter.fillRect(rect, marked ? (light ? kLastMoveLight : kLastMoveDark) : (light ? kLight : kDark));
        if (square == picked_)
            painter.fillRect(rect, kPicked);
        const chess::Piece piece = position_.at(square);
        // While dragging, the picked piece is left off its own square and drawn at the end of this
        // method, so it floats over every square.
        if (!piece.empty() && !(dragging_ && square == picked_))
            drawPiece(painter, piece, rect.center(), g.cell);
    }

    QFont labelFont = font();
    labelFont.setPixelSize(std::max(9, int(g.cell * 0.25)));
    painter.setFont(labelFont);
    painter.setPen(palette().color(QPalette::WindowText));
    for (int i = 0; i < 8; ++i) {
        // Each letter goes in the half cell under its file's bottom square, so a flipped board
        // reads h to a from left to right.
        const QRectF column = squareRect(chess::squareAt(i, flipped_ ? 7 : 0));
        painter.drawText(QRectF(column.left(), column.bottom(), g.cell, g.cell / 2), Qt::AlignCenter,
                         QString(QChar('a' + i)));
        // Digits go in the half cell left of file a unflipped, or file h flipped, each beside its
        // own rank's row.
        const QRectF row = squareRect(chess::squareAt(flipped_ ? 7 : 0, i));
        painter.drawText(QRectF(row.left() - g.cell / 2, row.top(), g.cell / 2, g.cell), Qt::AlignCenter,
                         QString(QChar('1' + i)));
    }

    if (dragging_ && picked_ != chess::kNoSquare)
        drawPiece(painter, position_.at(picked_), dragPoint_, g.cell);
}

void BoardView::mousePressEvent(QMouseEvent* event)
{
    // Without moves allowed, or for other buttons, the event goes to QWidget's default handling.
    if (!movesAllowed_ || event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const chess::Square square = squareAt(event->position());
    // A second click on a legal target completes a click-then-click move; otherwise the click is
    // taken as a new pick below.
    if (picked_ != chess::kNoSquare && tryMove(picked_, square))
        return;
    // Clicking another piece of the side to move picks that one instead; a click on an empty
    // square, an opposing piece or off the board drops the pick.
    if (square != chess::kNoSquare && !position_.at(square).empty() &&
        position_.at(square).colour == position_.sideToMove()) {
        picked_ = square;
        dragging_ = true;
        dragPoint_ = event->position();
    } else {
        picked_ = chess::kNoSquare;
    }
    update();
}

void BoardView::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_)
        return QWidget::mouseMoveEvent(event);
    dragPoint_ = event->position();
    update();
}

void BoardView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!dragging_)
        return QWidget::mouseReleaseEvent(event);
    dragging_ = false;
    // A release off the board gives kNoSquare, which tryMove refuses, so the pick is dropped.
    const chess::Square target = squareAt(event->position());
    // A release on the square it started from keeps the piece picked for a click on its target.
    if (target != picked_ && !tryMove(picked_, target))
        picked_ = chess::kNoSquare;
    update();
}

bool BoardView::tryMove(chess::Square from, chess::Square to)
{
    // A square off the board fits no move.
    if (from == chess::kNoSquare || to == chess::kNoSquare)
        return false;
    // Collects every legal move between the two squares, so that promotion moves sharing these
    // squares can be told apart by their piece below.
    std::vector<chess::Move> fitting;
    for (const chess::Move& move : position_.legalMoves())
        if (move.from == from && move.to == to)
            fitting.push_back(move);
    if (fitting.empty())
        return false;
    // The pick ends before the chooser is asked, and stays ended even when the promotion is taken
    // back.
    picked_ = chess::kNoSquare;
    dragging_ = false;
    chess::Move chosen = fitting.front();
    if (chosen.promotion != chess::PieceKind::None) {
        const chess::PieceKind piece = choosePromotion_ ? choosePromotion_() : chess::PieceKind::Queen;
        const auto made = std::find_if(fitting.begin(), fitting.end(),
                                       [&](const chess::Move& move) { return move.promotion == piece; });
        if (made == fitting.end())
            return true;  // the choice was taken back: the piece stays where it was
        chosen = *made;
    }
    emit moveMade(chosen);
    return true;
}

void BoardView::wheelEvent(QWheelEvent* event)
{
    // Turning the wheel towards the user steps on, as scrolling down a move list does.
    wheelRest_ -= event->angleDelta().y();
    // Integer division truncates toward zero, so a partial notch stays in wheelRest_ with its
    // sign: three deltas of +40 leave -40, then -80, then -120, which gives steps -1 and a rest of
    // 0.
    const int steps = wheelRest_ / kWheelStep;
    wheelRest_ -= steps * kWheelStep;
    if (steps != 0)
        emit wheelStep(steps);
    // Accepted even without a whole step, so a partial turn does not reach a parent widget.
    event->accept();
}
