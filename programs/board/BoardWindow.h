#pragma once

#include "programs/board/BoardGame.h"
#include "programs/board/MessageRecorder.h"

#include <QWidget>

class BoardView;
class QLabel;

// The board program's window: a File menu (New, Quit), a View menu (Flip
// board), the board, whose move it is, and a status line with the last move
// made or refused. Every message handed to receive() is recorded first, then
// played. The user may move the pieces; while the position differs from what
// the messages made, the window bears the second title, as the programs that
// drive it expect.
class BoardWindow : public QWidget {
    Q_OBJECT
public:
    BoardWindow(const QString& title, const QString& changedTitle, MessageRecorder& recorder);

    const BoardGame& game() const { return game_; }
    BoardView* view() const { return view_; }

public slots:
    void receive(quint32 message, qint64 wParam, qint64 lParam);
    void newGame();

private:
    void refresh();

    MessageRecorder& recorder_;
    const QString title_, changedTitle_;
    BoardGame game_;
    BoardView* view_;
    QLabel* sideToMove_;
    QLabel* status_;
};
