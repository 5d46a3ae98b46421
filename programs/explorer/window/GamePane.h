#pragma once

#include "lib/chess/Game.h"
#include "lib/engine/Annotation.h"
#include "programs/explorer/logic/GameNavigator.h"

#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <optional>

class BoardView;
class EvalBar;
class EvalGraph;
class Headline;
class MoveListView;
class QHBoxLayout;
class QSplitter;
class QToolButton;

// One game: who played it, the board at the current move (an evaluation bar
// beside it while an engine analyses), buttons to move through it, its move
// list, and under it the graph of its evaluations when it has them. Up and
// Down choose among the variations at the current move while the pane has the
// focus.
class GamePane : public QWidget {
    Q_OBJECT
public:
    explicit GamePane(QWidget* parent = nullptr);

    // Shows a game from its start; after a fault in its text, `unread` is the text from there on.
    void showGame(chess::Game game, const QString& unread = {});
    // No game: the board in the starting position and a line saying why.
    void showNothing(const QString& why);

    const chess::Game& game() const { return game_; }
    bool hasGame() const { return hasGame_; }
    int currentNode() const { return navigator_.current(); }
    const chess::Position& currentPosition() const { return game_.nodes[std::size_t(currentNode())].position; }
    BoardView* board() const { return board_; }
    MoveListView* moveList() const { return moves_; }
    EvalBar* evalBar() const { return evalBar_; }
    EvalGraph* evalGraph() const { return graph_; }

    // Writes evaluations of the main line (the start first) into the game, as
    // comments and marks, and shows their graph.
    void annotate(const engine::Evaluations& evaluations);
    const engine::Evaluations& evaluations() const { return evaluations_; }
    // Plays the moves from the position shown, each as playMove() does.
    void playLine(const std::vector<chess::Move>& moves);

    bool autoplaying() const { return autoplay_.isActive(); }
    // The split between the board and the moves, to keep from run to run.
    QByteArray saveLayout() const;
    void restoreLayout(const QByteArray& layout);
    void setAutoplayInterval(int milliseconds) { autoplay_.setInterval(milliseconds); }
    // For tests: the piece every promotion on the board becomes, without asking.
    void answerPromotionsWith(chess::PieceKind piece) { promotionAnswer_ = piece; }

public slots:
    void goTo(int node);
    // Plays a legal move from the position shown: the game's own next move, a
    // variation it has, or a new line of the user's.
    void playMove(const chess::Move& move);
    void forward();
    void back();
    void toStart();
    void toEnd();
    void nextAlternative();
    void previousAlternative();
    void setAutoplay(bool on);
    void flip();

signals:
    void autoplayChanged(bool on);
    // The board shows another position (a step, a click, a move played).
    void positionShown();

private:
    void refresh();
    // The graph of the game's evaluations, hidden when it has none.
    void showEvaluations();
    // Asks which piece a pawn becomes; None when the user takes the move back.
    chess::PieceKind choosePromotion();
    QToolButton* addButton(QHBoxLayout* row, QStyle::StandardPixmap icon, const QString& tip, void (GamePane::*slot)());

    chess::Game game_;
    QString unread_;  // the text after a fault in the game's text
    bool hasGame_ = false;
    GameNavigator navigator_;
    Headline* headline_;
    BoardView* board_;
    MoveListView* moves_;
    EvalBar* evalBar_;
    EvalGraph* graph_;
    engine::Evaluations evaluations_;  // of the main line, from the text or an engine
    QToolButton* play_;
    QSplitter* split_;  // the board beside the moves
    QTimer autoplay_;
    std::optional<chess::PieceKind> promotionAnswer_;
};
