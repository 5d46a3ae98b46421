#pragma once

#include "BoardGame.h"
#include "MessageRecorder.h"

#include <QWidget>

class BoardView;
class QLabel;

// The board program's window: the board, whose move it is, and a status line
// with the last move made or refused. Every message handed to receive() is
// recorded first, then played.
class BoardWindow : public QWidget
{
    Q_OBJECT
public:
    BoardWindow(const QString& title, MessageRecorder& recorder);

    const BoardGame& game() const { return game_; }

public slots:
    void receive(quint32 message, qint64 wParam, qint64 lParam);

private:
    void refresh();

    MessageRecorder& recorder_;
    BoardGame game_;
    BoardView* view_;
    QLabel* sideToMove_;
    QLabel* status_;
};
