#pragma once

#include "chess/Position.h"

#include <QWidget>
#include <optional>

// Draws a position, White at the bottom, with the last move's two squares
// marked. Scales with the widget.
class BoardView : public QWidget
{
    Q_OBJECT
public:
    explicit BoardView(QWidget* parent = nullptr);

    void setPosition(const chess::Position& position, const std::optional<chess::Move>& lastMove);
    QSize sizeHint() const override { return {480, 480}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    chess::Position position_;
    std::optional<chess::Move> lastMove_;
};
