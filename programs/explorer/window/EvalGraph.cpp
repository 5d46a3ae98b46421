#include "programs/explorer/window/EvalGraph.h"

#include "lib/engine/Annotation.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

EvalGraph::EvalGraph(QWidget* parent) : QWidget(parent)
{
    setMinimumHeight(60);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setToolTip(tr("White's winning chances move by move; a click goes to the move"));
}

void EvalGraph::setCurve(std::vector<std::optional<double>> chances, std::vector<int> marks)
{
    chances_ = std::move(chances);
    marks_ = std::move(marks);
    update();
}

void EvalGraph::setCurrent(int index)
{
    current_ = index;
    update();
}

double EvalGraph::xOf(int index) const
{
    return chances_.size() < 2 ? 0.0 : double(index) * (width() - 1) / double(chances_.size() - 1);
}

int EvalGraph::indexAt(int x) const
{
    if (chances_.size() < 2)
        return 0;
    const int index = int(std::lround(double(x) * double(chances_.size() - 1) / double(std::max(1, width() - 1))));
    return std::clamp(index, 0, int(chances_.size()) - 1);
}

void EvalGraph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(70, 70, 70));
    if (chances_.size() < 2)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    const double middle = height() / 2.0;
    const auto yOf = [&](double chances) { return middle - chances * (height() / 2.0 - 2); };
    // White's area above the middle line, from point to known point.
    QPainterPath area;
    area.moveTo(0, middle);
    double last = 0;
    for (std::size_t i = 0; i < chances_.size(); ++i) {
        last = chances_[i].value_or(last);
        area.lineTo(xOf(int(i)), yOf(last));
    }
    area.lineTo(width() - 1, middle);
    area.closeSubpath();
    painter.fillPath(area, QColor(235, 235, 235));
    painter.setPen(QColor(130, 130, 130));
    painter.drawLine(QPointF(0, middle), QPointF(width(), middle));
    for (std::size_t i = 0; i < marks_.size() && i < chances_.size(); ++i) {
        const QColor colour = marks_[i] == engine::kBlunder      ? QColor(220, 40, 40)
                              : marks_[i] == engine::kMistake    ? QColor(240, 140, 0)
                              : marks_[i] == engine::kInaccuracy ? QColor(230, 210, 40)
                                                                 : QColor();
        if (!colour.isValid() || !chances_[i])
            continue;
        painter.setBrush(colour);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(xOf(int(i)), yOf(*chances_[i])), 3.5, 3.5);
    }
    if (current_ >= 0 && current_ < int(chances_.size())) {
        painter.setPen(QPen(QColor(70, 140, 230), 2));
        painter.drawLine(QPointF(xOf(current_), 0), QPointF(xOf(current_), height()));
    }
}

void EvalGraph::mousePressEvent(QMouseEvent* event)
{
    if (chances_.size() >= 2)
        emit indexChosen(indexAt(int(event->position().x())));
}
