#pragma once

#include "lib/engine/UciInfo.h"

#include <QWidget>
#include <optional>

class BoardView;

// A bar beside the board: White's share of it is White's winning chances,
// the score written at the winning side's end. Empty without a score.
class EvalBar : public QWidget {
    Q_OBJECT
public:
    explicit EvalBar(QWidget* parent = nullptr);

    // From White's side; White at the bottom unless the board is flipped.
    void setScore(const std::optional<engine::Score>& white);
    void setFlipped(bool flipped);
    const std::optional<engine::Score>& score() const { return score_; }
    // The board beside it: the bar is never taller than its eight ranks, and
    // is to be laid out centred on them.
    void followBoard(BoardView* board);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<engine::Score> score_;
    bool flipped_ = false;
    BoardView* board_ = nullptr;
};
