#include "programs/explorer/window/EvalBar.h"

#include "lib/engine/Annotation.h"
#include "qt/board_view/BoardView.h"

#include <QEvent>
#include <QPainter>

EvalBar::EvalBar(QWidget* parent) : QWidget(parent)
{
    setFixedWidth(22);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void EvalBar::followBoard(BoardView* board)
{
    board_ = board;
    board->installEventFilter(this);
}

bool EvalBar::eventFilter(QObject* watched, QEvent* event)
{
    // The board draws its squares in the middle of its widget, the files and
    // ranks around them: the bar is as tall as the squares, not the widget.
    if (watched == board_ && event->type() == QEvent::Resize) {
        const QRectF squares = board_->squareRect(0).united(board_->squareRect(63));
        setMaximumHeight(std::max(1, qRound(squares.height())));
    }
    return QWidget::eventFilter(watched, event);
}

QSize EvalBar::sizeHint() const
{
    // Laid out centred, the bar takes no more than this: the squares' height once the board has one.
    return {22, board_ && maximumHeight() < QWIDGETSIZE_MAX ? maximumHeight() : 200};
}

void EvalBar::setScore(const std::optional<engine::Score>& white)
{
    if (white == score_)
        return;
    score_ = white;
    setToolTip(white ? QString::fromStdString(engine::scoreText(*white)) : QString());
    update();
}

void EvalBar::setFlipped(bool flipped)
{
    flipped_ = flipped;
    update();
}

void EvalBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(area, QColor(60, 60, 60));
    if (!score_) {
        painter.setPen(palette().mid().color());
        painter.drawRect(area);
        return;
    }
    const double white = (engine::winningChances(*score_) + 1.0) / 2.0;  // 0 to 1
    const int whiteHeight = int(area.height() * white + 0.5);
    const QRect whitePart = flipped_ ? QRect(area.left(), area.top(), area.width(), whiteHeight)
                                     : QRect(area.left(), area.bottom() - whiteHeight, area.width(), whiteHeight);
    painter.fillRect(whitePart, QColor(245, 245, 245));
    painter.setPen(palette().mid().color());
    painter.drawRect(area);
    // The score at the end of the side ahead, in that side's colours.
    QString text = QString::fromStdString(engine::scoreText(*score_));
    if (text.startsWith(QLatin1Char('+')) || text.startsWith(QChar(0x2212)))
        text.remove(0, 1);
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    const bool whiteAhead = white >= 0.5;
    const bool atBottom = whiteAhead != flipped_;
    const QRect label = atBottom ? QRect(0, height() - 16, width(), 14) : QRect(0, 2, width(), 14);
    painter.setPen(whiteAhead ? QColor(40, 40, 40) : QColor(230, 230, 230));
    painter.drawText(label, Qt::AlignCenter, text);
}
