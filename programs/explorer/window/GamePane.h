#pragma once

#include "lib/chess/Game.h"
#include "lib/engine/Annotation.h"
#include "lib/engine/BetterLines.h"
#include "programs/explorer/logic/GameEditor.h"
#include "programs/explorer/logic/GameNavigator.h"

#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

class BoardView;
class EvalBar;
class EvalGraph;
class Headline;
class MoveListView;
class MoveTyping;
class QLabel;
class QHBoxLayout;
class QSplitter;
class QToolButton;

// One game: who played it, the board at the current move (an evaluation bar
// beside it while an engine analyses), buttons to move through it, its move
// list, and under it the graph of its evaluations when it has them. Up and
// Down choose among the variations at the current move while the pane has the
// focus. The game is the user's to change: a move played on the board or typed
// at the board or the move list goes into it, and every change is a step of
// its GameEditor that Undo takes back.
class GamePane : public QWidget {
    Q_OBJECT
public:
    explicit GamePane(QWidget* parent = nullptr);

    // Shows a game from its start; after a fault in its text, `unread` is the text from there on.
    void showGame(chess::Game game, const QString& unread = {});
    // No game: the board in the starting position and a line saying why.
    void showNothing(const QString& why);

    const chess::Game& game() const { return editor_.game(); }
    bool hasGame() const { return hasGame_; }
    // Whether there is a game to keep: one shown, or moves played from the empty board.
    bool hasGameOrMoves() const { return hasGame_ || game().nodes.size() > 1; }
    int currentNode() const { return navigator_.current(); }
    const chess::Position& currentPosition() const { return game().nodes[std::size_t(currentNode())].position; }
    BoardView* board() const { return board_; }
    MoveListView* moveList() const { return moves_; }
    EvalBar* evalBar() const { return evalBar_; }
    EvalGraph* evalGraph() const { return graph_; }
    // The text of a move being typed, or why the one entered is no move.
    QLabel* typedLabel() const { return typedLabel_; }
    MoveTyping* typing() const { return typing_; }

    const GameEditor& editor() const { return editor_; }
    // Whether the game shown has changes not saved. Moves tried on the empty
    // board, before any game is shown, are no game to lose, though they can be
    // saved and copied: once saved, they are one.
    bool modified() const { return hasGame_ && editor_.modified(); }
    void markSaved();
    // One change of the game at the current move, as one step; the game is
    // then shown at the node the change returns (none: nothing changed).
    void edit(const std::function<int(GameEditor& editor, int node)>& change);
    // A new game from the starting position, or another (a pasted one, one
    // from a position set up): no steps, nothing to save until it changes.
    void newGame(chess::Game game);

    // Writes evaluations of the main line (the start first) into the game, as
    // comments and marks, with the engine's better line after each mistake,
    // as one change, and shows their graph.
    void annotate(const engine::Evaluations& evaluations, const engine::BestLines& lines = {});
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
    void undo();
    void redo();
    // A move, a mark or a sign typed (TypedEntry.h); says why when it is none.
    void enterTyped(const QString& text);

signals:
    // The game changed, or a change was undone or made again.
    void edited();
    void autoplayChanged(bool on);
    // The board shows another position (a step, a click, a move played).
    void positionShown();

private:
    void refresh();
    // The game after a change: its moves laid out again, shown at `node`.
    void showChanged(int node);
    // The graph of the game's evaluations, hidden when it has none.
    void showEvaluations();
    // Asks which piece a pawn becomes; None when the user takes the move back.
    chess::PieceKind choosePromotion();
    QToolButton* addButton(QHBoxLayout* row, QStyle::StandardPixmap icon, const QString& tip, void (GamePane::*slot)());

    GameEditor editor_;
    QString unread_;  // the text after a fault in the game's text
    bool hasGame_ = false;
    GameNavigator navigator_;
    Headline* headline_;
    BoardView* board_;
    MoveListView* moves_;
    QLabel* typedLabel_;
    MoveTyping* typing_;
    EvalBar* evalBar_;
    EvalGraph* graph_;
    engine::Evaluations evaluations_;  // of the main line, from the text or an engine
    QToolButton* play_;
    QSplitter* split_;  // the board beside the moves
    QTimer autoplay_;
    std::optional<chess::PieceKind> promotionAnswer_;
};
