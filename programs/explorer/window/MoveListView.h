#pragma once

#include "programs/explorer/logic/MoveListLayout.h"

#include <QTextBrowser>
#include <vector>

// The moves of a game as text: numbered SAN, comments, variations indented or
// in brackets, the fault where reading stopped. A click on a move asks to go
// there; the current move is highlighted and kept in sight.
class MoveListView : public QTextBrowser {
    Q_OBJECT
public:
    explicit MoveListView(QWidget* parent = nullptr);

    void setGame(const chess::Game* game);
    // After a fault: the text the game goes on with, as written, so that nothing of it is hidden.
    void showUnread(const QString& text);
    void setCurrent(int node);

signals:
    void nodeClicked(int node);

private:
    struct Span {
        int start = -1, end = -1;  // in the document's characters
    };
    std::vector<Span> spans_;  // by node
};
