/*
 * Draws the per-node winning chances as a filled curve, with scale labels, move-number ticks, dots
 * for marked moves and a line at the current node, and turns clicks back into node indices.
 * setCurve, setStart and setCurrent store data and repaint. plotArea, xOf, indexAt and moveTicks
 * are all worked out from the widget's current size and font, so painting and clicking agree on
 * positions. With fewer than two values only the scale is drawn and clicks are ignored.
 */
#include "programs/explorer/window/EvalGraph.h"

#include "lib/engine/Annotation.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

const QString kTop = QStringLiteral("+1");
// The bottom label uses the Unicode minus sign, not a hyphen.
const QString kBottom = QStringLiteral("\u22121");

}  // namespace

EvalGraph::EvalGraph(QWidget* parent) : QWidget(parent)
{
    // The minimum height leaves a font line below the plot for the move numbers.
    setMinimumHeight(60 + fontMetrics().height());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setToolTip(tr("White's winning chances move by move, from +1 (White wins) to \u22121 (Black wins); "
                  "a click goes to the move"));
}

QSize EvalGraph::sizeHint() const
{
    return {300, 84 + fontMetrics().height()};
}

void EvalGraph::setCurve(std::vector<std::optional<double>> chances, std::vector<int> marks)
{
    chances_ = std::move(chances);
    marks_ = std::move(marks);
    update();
}

void EvalGraph::setStart(int fullmoveNumber, bool whiteToMove)
{
    // Half-moves played before the start. For example, move 1 with White to move gives 0, move 1
    // with Black gives 1, and move 10 with Black gives 19. A move number below 1 counts as 1.
    startPly_ = 2 * (std::max(1, fullmoveNumber) - 1) + (whiteToMove ? 0 : 1);
    update();
}

void EvalGraph::setCurrent(int index)
{
    current_ = index;
    update();
}

QRect EvalGraph::plotArea() const
{
    const QFontMetrics metrics = fontMetrics();
    // The left margin is as wide as the wider of the two scale labels, plus 6.
    const int left = std::max(metrics.horizontalAdvance(kTop), metrics.horizontalAdvance(kBottom)) + 6;
    // Room on the right for half the last move's number.
    return rect().adjusted(left, 2, -metrics.horizontalAdvance(QStringLiteral("000")) / 2 - 2,
                           -metrics.height() - 2);
}

double EvalGraph::xOf(int index) const
{
    const QRect plot = plotArea();
    // Spreads the indices evenly from the plot's left edge to its right edge. For example, with 5
    // values and a plot 201 wide, the spacing is 50 and index 4 sits at left + 200.
    return chances_.size() < 2 ? plot.left()
                               : plot.left() + double(index) * (plot.width() - 1) / double(chances_.size() - 1);
}

int EvalGraph::indexAt(int x) const
{
    if (chances_.size() < 2)
        return 0;
    const QRect plot = plotArea();
    // The inverse of xOf, rounded to the nearest index. In the same example, x = left + 70 gives
    // 70 × 4 / 200 = 1.4, so index 1. The clamp sends clicks beyond the plot to the first or last
    // index.
    const int index =
        int(std::lround(double(x - plot.left()) * double(chances_.size() - 1) / double(std::max(1, plot.width() - 1))));
    return std::clamp(index, 0, int(chances_.size()) - 1);
}

std::vector<EvalGraph::Tick> EvalGraph::moveTicks() const
{
    std::vector<Tick> ticks;
    if (chances_.size() < 2)
        return ticks;
    // Index i is the position after the game's (startPly_ + i)-th half-move: White's move n is half-move 2n - 1.
    const int firstMove = (startPly_ + 1) / 2 + 1;
    // The move number of the last index's half-move, which is (startPly + size - 1 + 1) / 2. With
    // startPly 0 and 5 values it is move 2.
    const int lastMove = (startPly_ + int(chances_.size()) - 1 + 1) / 2;
    const int widest = fontMetrics().horizontalAdvance(QString::number(lastMove)) + 10;
    // Pixels per full move, which spans two indices.
    const double perMove = 2.0 * (plotArea().width() - 1) / double(chances_.size() - 1);
    int step = 1;
    // Takes the first step whose spacing fits the widest number. If none fits, step stays at 1000.
    // For example, with 41 values and a plot 401 wide, perMove is 20; if widest is 24, step 1 is
    // too narrow and step 2 is chosen.
    for (const int candidate : {1, 2, 5, 10, 20, 25, 50, 100, 200, 500, 1000}) {
        step = candidate;
        if (perMove * candidate >= widest)
            break;
    }
    // Starts at the first multiple of step at or after firstMove. For example, firstMove 3 with
    // step 5 starts at move 5.
    for (int move = (firstMove + step - 1) / step * step; move <= lastMove; move += step) {
        const int index = 2 * move - 1 - startPly_;
        // Index 0 is the starting position, so it never gets a tick.
        if (index >= 1 && index < int(chances_.size()))
            ticks.push_back({index, move});
    }
    return ticks;
}

void EvalGraph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect plot = plotArea();
    painter.fillRect(plot, QColor(70, 70, 70));
    const double middle = plot.top() + plot.height() / 2.0;
    // Maps +1 to 2 pixels below the plot's top edge and −1 to 2 pixels above its bottom edge.
    const auto yOf = [&](double chances) { return middle - chances * (plot.height() / 2.0 - 2); };
    // The scale: White wins at the top, Black at the bottom, even in the middle.
    const QFontMetrics metrics = fontMetrics();
    painter.setPen(palette().windowText().color());
    const int labelRight = plot.left() - 4;
    const auto label = [&](const QString& text, double y) {
        painter.drawText(QRectF(0, y - metrics.height() / 2.0, labelRight, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, text);
    };
    // The top and bottom labels are held inside the plot's height, so the font never crosses the
    // widget's edges.
    label(kTop, std::max(yOf(1), plot.top() + metrics.height() / 2.0));
    label(QStringLiteral("0"), middle);
    label(kBottom, std::min(yOf(-1), plot.bottom() + 1 - metrics.height() / 2.0));
    if (chances_.size() < 2)
        return;
    // The ticks and numbers lie below the plot, so they are drawn before the clip to the plot is
    // set.
    for (const Tick& tick : moveTicks()) {
        const double x = xOf(tick.index);
        painter.setPen(palette().mid().color());
        painter.drawLine(QPointF(x, plot.bottom() + 1), QPointF(x, plot.bottom() + 3));
        painter.setPen(palette().windowText().color());
        const QString number = QString::number(tick.move);
        const double half = metrics.horizontalAdvance(number) / 2.0 + 1;
        painter.drawText(QRectF(x - half, plot.bottom() + 2, 2 * half, metrics.height()), Qt::AlignCenter, number);
    }

    painter.save();
    painter.setClipRect(plot);
    painter.setRenderHint(QPainter::Antialiasing);
    // White's area above the middle line, from point to known point.
    QPainterPath area;
    // The path starts and ends on the middle line, so the fill lies between the curve and the
    // middle.
    area.moveTo(xOf(0), middle);
    double last = 0;
    for (std::size_t i = 0; i < chances_.size(); ++i) {
        // An unknown value repeats the last known one, and 0 stands in before any is known. For
        // example, [0.2, none, -0.1] is drawn at 0.2, 0.2, -0.1.
        last = chances_[i].value_or(last);
        area.lineTo(xOf(int(i)), yOf(last));
    }
    area.lineTo(xOf(int(chances_.size()) - 1), middle);
    area.closeSubpath();
    painter.fillPath(area, QColor(235, 235, 235));
    painter.setPen(QColor(130, 130, 130));
    painter.drawLine(QPointF(plot.left(), middle), QPointF(plot.right() + 1, middle));
    // Marks past the end of the chances are ignored. Only blunders, mistakes and inaccuracies on
    // nodes with a known value get a dot; any other NAG yields an invalid colour and is skipped.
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
    // The default current_ of -1, or any index outside the curve, draws no line.
    if (current_ >= 0 && current_ < int(chances_.size())) {
        painter.setPen(QPen(QColor(70, 140, 230), 2));
        painter.drawLine(QPointF(xOf(current_), plot.top()), QPointF(xOf(current_), plot.bottom() + 1));
    }
    painter.restore();
}

void EvalGraph::mousePressEvent(QMouseEvent* event)
{
    // Only the x coordinate is used; with fewer than two values the click emits nothing.
    if (chances_.size() >= 2)
        emit indexChosen(indexAt(int(event->position().x())));
}
