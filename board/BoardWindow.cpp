/*
 * Stacks a BoardView over two labels and keeps all three in step with a BoardGame it owns.
 * receive() hands each message to the shared recorder and then to the game, and refresh() then
 * copies the game's position, last move, side to move and status text into the widgets.
 */
#include "BoardWindow.h"

#include "BoardView.h"

#include <QLabel>
#include <QVBoxLayout>

BoardWindow::BoardWindow(const QString& title, MessageRecorder& recorder)
    : recorder_(recorder), view_(new BoardView(this)), sideToMove_(new QLabel(this)), status_(new QLabel(this))
{
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_, 1);
    layout->addWidget(sideToMove_);
    layout->addWidget(status_);
    QFont bold = sideToMove_->font();
    bold.setBold(true);
    sideToMove_->setFont(bold);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Shows the game's initial state before any message arrives.
    refresh();
}

void BoardWindow::receive(quint32 message, qint64 wParam, qint64 lParam)
{
    recorder_.record(message, wParam, lParam);
    game_.handle(message, wParam, lParam);
    // Refreshing after every message, even one the game does not act on, keeps the labels current.
    refresh();
}

void BoardWindow::refresh()
{
    view_->setPosition(game_.position(), game_.lastMove());
    sideToMove_->setText(game_.position().sideToMove() == chess::Colour::White ? tr("White to move") : tr("Black to move"));
    status_->setText(QString::fromStdString(game_.status()));
}
