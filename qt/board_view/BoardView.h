#pragma once

#include "lib/chess/Position.h"

#include <QWidget>
#include <functional>
#include <optional>

// Draws a position with the files and ranks around it and the last move's two
// squares marked; White at the bottom unless flipped. Scales with the widget.
// When moves are allowed, a piece of the side to move can be dragged (or
// clicked, then its target clicked) to any square it may legally go to.
class BoardView : public QWidget {
    Q_OBJECT
public:
    explicit BoardView(QWidget* parent = nullptr);

    void setPosition(const chess::Position& position, const std::optional<chess::Move>& lastMove = {});
    const chess::Position& position() const { return position_; }
    void setFlipped(bool flipped);
    bool flipped() const { return flipped_; }
    void setMovesAllowed(bool allowed) { movesAllowed_ = allowed; }
    // Asked which piece a pawn reaching the last rank becomes (None: the move
    // is taken back). Without one, a queen.
    void setPromotionChooser(std::function<chess::PieceKind()> choose) { choosePromotion_ = std::move(choose); }
    // The square's place on the widget, as drawn now.
    QRectF squareRect(chess::Square square) const;

    QSize sizeHint() const override { return {480, 480}; }
    int heightForWidth(int width) const override { return width; }
    bool hasHeightForWidth() const override { return true; }

signals:
    // A legal move the user made with the mouse.
    void moveMade(const chess::Move& move);
    // The wheel turned over the board: +1 a step on, -1 a step back.
    void wheelStep(int steps);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct Geometry {
        double cell;
        QPointF origin;
    };
    Geometry geometry() const;
    chess::Square squareAt(const QPointF& point) const;  // kNoSquare off the board
    void drawPiece(QPainter& painter, chess::Piece piece, const QPointF& centre, double cell) const;
    bool tryMove(chess::Square from, chess::Square to);

    chess::Position position_;
    std::optional<chess::Move> lastMove_;
    bool flipped_ = false;
    bool movesAllowed_ = false;
    chess::Square picked_ = chess::kNoSquare;  // the square a move starts from
    QPointF dragPoint_;
    bool dragging_ = false;
    int wheelRest_ = 0;  // wheel angle not yet turned into steps
    std::function<chess::PieceKind()> choosePromotion_;
};
