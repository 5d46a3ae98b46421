#pragma once

#include "Move.h"
#include "Position.h"

#include <QWidget>
#include <optional>

// Draws a position, White at the bottom, with the last move's two squares
// marked. Scales with the widget.
class BoardView : public QWidget
{
    Q_OBJECT
public:
    explicit BoardView(QWidget* parent = nullptr);

    void setPosition(const Position& position, const std::optional<Move>& lastMove);
    QSize sizeHint() const override { return {480, 480}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Position position_;
    std::optional<Move> lastMove_;
};
