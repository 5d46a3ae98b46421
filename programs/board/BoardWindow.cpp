/*
 * Builds the window's widgets and keeps them in step with one BoardGame. Each path that can change
 * the game (a posted message through receive, File > New, a move made on the view) calls refresh
 * afterwards. refresh redraws the title, the board, the side to move and the status from the game
 * alone.
 */
#include "programs/board/BoardWindow.h"

#include "qt/board_view/BoardView.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QVBoxLayout>

BoardWindow::BoardWindow(const QString& title, const QString& changedTitle, MessageRecorder& recorder)
    : recorder_(recorder), title_(title), changedTitle_(changedTitle), view_(new BoardView(this)),
      sideToMove_(new QLabel(this)), status_(new QLabel(this))
{
    auto* menus = new QMenuBar(this);
    QMenu* file = menus->addMenu(tr("&File"));
    file->addAction(tr("&New"), QKeySequence::New, this, &BoardWindow::newGame);
    file->addSeparator();
    file->addAction(tr("&Quit"), QKeySequence::Quit, this, &QWidget::close);
    QMenu* view = menus->addMenu(tr("&View"));
    // Flips the view's own flag. Because the action is checkable, the menu shows whether the board
    // is flipped.
    QAction* flip = view->addAction(tr("&Flip board"), QKeySequence(Qt::Key_F), this,
                                    [this] { view_->setFlipped(!view_->flipped()); });
    flip->setCheckable(true);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addWidget(view_, 1);
    layout->addWidget(sideToMove_);
    layout->addWidget(status_);
    QFont bold = sideToMove_->font();
    bold.setBold(true);
    sideToMove_->setFont(bold);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    view_->setMovesAllowed(true);
    // The game plays the move only if it is legal. The refresh still runs, so the view is redrawn
    // from the game's position either way.
    connect(view_, &BoardView::moveMade, this, [this](const chess::Move& move) {
        game_.playByHand(move);
        refresh();
    });
    // Fills in the title, board and labels before any message arrives.
    refresh();
}

void BoardWindow::receive(quint32 message, qint64 wParam, qint64 lParam)
{
    // Recorded before it is handled, so ignored and refused messages appear in the file too.
    recorder_.record(message, wParam, lParam);
    game_.handle(message, wParam, lParam);
    refresh();
}

void BoardWindow::newGame()
{
    game_.reset();
    refresh();
}

void BoardWindow::refresh()
{
    // The second title shows while the game says the position was changed by hand.
    setWindowTitle(game_.changedByHand() ? changedTitle_ : title_);
    view_->setPosition(game_.position(), game_.lastMove());
    sideToMove_->setText(game_.position().sideToMove() == chess::Colour::White ? tr("White to move")
                                                                               : tr("Black to move"));
    status_->setText(QString::fromStdString(game_.status()));
}
