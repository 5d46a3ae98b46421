#pragma once

#include <QWidget>
#include <optional>
#include <vector>

// White's winning chances over a game's main line, move by move, the marked
// moves as dots (red a blunder, orange a mistake, yellow an inaccuracy) and
// the current move as a line. A click goes to the move under it.
class EvalGraph : public QWidget {
    Q_OBJECT
public:
    explicit EvalGraph(QWidget* parent = nullptr);

    // Per main-line node, the start first: chances in [-1, 1], nothing where unknown; NAG marks.
    void setCurve(std::vector<std::optional<double>> chances, std::vector<int> marks);
    void setCurrent(int index);
    bool empty() const { return chances_.size() < 2; }
    // The main-line index drawn at this x.
    int indexAt(int x) const;
    QSize sizeHint() const override { return {300, 90}; }

signals:
    void indexChosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    double xOf(int index) const;

    std::vector<std::optional<double>> chances_;
    std::vector<int> marks_;
    int current_ = -1;
};
