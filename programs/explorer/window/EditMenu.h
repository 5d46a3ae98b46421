#pragma once

#include <QObject>

class ExplorerWindow;
class GamePane;
class Prompts;
class QAction;
class QMenu;

// The Edit menu's changes to the game shown: Undo and Redo, comments, marks
// and signs, the variations and the moves before or after the current one,
// the result, and the places where the tags dialog, the position set-up and
// pasting a game come in. The keys of the changes work where the game is (the
// board and the move list), never in the list or a search field; Undo and
// Redo everywhere a field does not take them for its own text.
class EditMenu : public QObject {
    Q_OBJECT
public:
    EditMenu(QMenu& menu, ExplorerWindow& window, Prompts& prompts, QObject* parent);

    // Edit → Edit Tags…: the tags dialog is shown here, and its tags replace
    // the game's, its Result the game's result too, as one step.
    void editTags();
    // Edit → Set Up Position…: the board editor is shown here, and the game
    // from its position becomes a new game (ExplorerWindow::showNewGame).
    void setUpPosition();
    // Edit → Paste: a game's PGN or a position's FEN from the clipboard,
    // read here, becomes a new game (ExplorerWindow::showNewGame); of several
    // games the first, the status bar saying how many there were.
    void paste();

private:
    void addComments(QMenu& menu);
    void addMarks(QMenu& menu);
    void addVariations(QMenu& menu);
    void addResults(QMenu& menu);
    // Asks for the comment before or after the current move and sets it.
    void comment(bool before);
    // An action for the game: its key works where the game is.
    QAction* inGame(QAction* action);
    void updateUndo();

    ExplorerWindow& window_;
    GamePane& pane_;
    Prompts& prompts_;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
};
