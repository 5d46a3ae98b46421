#pragma once

#include <QWidget>
#include <optional>
#include <vector>

// White's winning chances over a game's main line, move by move, the marked
// moves as dots (red a blunder, orange a mistake, yellow an inaccuracy) and
// the current move as a line. The chances are labelled +1 (White wins) to −1
// (Black wins) at the left, the moves by their numbers below. A click goes to
// the move under it.
class EvalGraph : public QWidget {
    Q_OBJECT
public:
    explicit EvalGraph(QWidget* parent = nullptr);

    // Per main-line node, the start first: chances in [-1, 1], nothing where unknown; NAG marks.
    void setCurve(std::vector<std::optional<double>> chances, std::vector<int> marks);
    // The start's move number and side to move, for the numbers under the curve.
    void setStart(int fullmoveNumber, bool whiteToMove);
    void setCurrent(int index);
    bool empty() const { return chances_.size() < 2; }
    // The main-line index drawn at this x.
    int indexAt(int x) const;
    double xOf(int index) const;
    // Where the curve is drawn: the labels are outside it.
    QRect plotArea() const;
    struct Tick {
        int index;  // on the main line
        int move;   // its number
    };
    // The moves numbered under the curve, far enough apart for their numbers to be read.
    std::vector<Tick> moveTicks() const;
    QSize sizeHint() const override;

signals:
    void indexChosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::vector<std::optional<double>> chances_;
    std::vector<int> marks_;
    int current_ = -1;
    int startPly_ = 0;  // half-moves played before the start, counted from move 1 with White
};
