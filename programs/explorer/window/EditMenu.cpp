/*
 * Builds the game-changing half of the Edit menu on a QMenu that already holds other actions, and
 * sends each entry to the game pane. Every change goes through pane_.edit with a lambda that gets
 * the GameEditor and a node index and returns the result of one editor call. The pane's edited
 * signal then refreshes whether Undo and Redo are enabled. Actions passed through inGame are also
 * added to the pane, so their keys fire only while the focus is inside it. Tags, position set-up
 * and paste first open a dialog or read the clipboard, then hand a changed or new game to the pane
 * or the window.
 */
#include "programs/explorer/window/EditMenu.h"

#include "lib/chess/GameEdit.h"
#include "lib/chess/GameWriter.h"
#include "programs/explorer/logic/PasteText.h"
#include "programs/explorer/logic/TypedEntry.h"
#include "programs/explorer/window/ExplorerWindow.h"
#include "programs/explorer/window/GamePane.h"
#include "programs/explorer/window/PositionEditor.h"
#include "programs/explorer/window/Prompts.h"
#include "programs/explorer/window/TagsDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QMenu>
#include <algorithm>

// pane_ is bound to *window.gamePane() in the initialiser, so the window must already have its
// game pane when the menu is built.
EditMenu::EditMenu(QMenu& menu, ExplorerWindow& window, Prompts& prompts, QObject* parent)
    : QObject(parent), window_(window), pane_(*window.gamePane()), prompts_(prompts)
{
    // The menu's first existing action, or null on an empty menu. Undo and Redo are inserted
    // before it, so they lead the menu. With a null "before", insertActions and insertSeparator
    // append at the end instead.
    QAction* first = menu.actions().isEmpty() ? nullptr : menu.actions().front();
    // Undo and Redo go first, as in every editor.
    undo_ = new QAction(tr("&Undo"), this);
    undo_->setShortcut(QKeySequence::Undo);
    connect(undo_, &QAction::triggered, &pane_, &GamePane::undo);
    redo_ = new QAction(tr("&Redo"), this);
    // Redo answers to both Ctrl+Shift+Z and Ctrl+Y, set as an explicit list rather than the
    // platform's standard Redo key.
    redo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(redo_, &QAction::triggered, &pane_, &GamePane::redo);
    menu.insertActions(first, {undo_, redo_});
    menu.insertSeparator(first);
    // Every edit of the pane re-reads the editor's undo and redo state. The direct call below sets
    // the starting state before any edit has happened.
    connect(&pane_, &GamePane::edited, this, &EditMenu::updateUndo);
    updateUndo();

    // Ctrl+V in a field pastes there: the game takes it only where the game is.
    inGame(menu.addAction(tr("&Paste Game or Position"), QKeySequence::Paste, this, &EditMenu::paste));
    menu.addSeparator();
    addComments(menu);
    addMarks(menu);
    menu.addSeparator();
    addVariations(menu);
    menu.addSeparator();
    addResults(menu);
    // Edit Tags and Set Up Position do not go through inGame, so their keys keep the default
    // window-wide context and work wherever the focus is.
    menu.addAction(tr("Edit T&ags\u2026"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T), this, &EditMenu::editTags);
    menu.addAction(tr("Set Up Po&sition\u2026"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), this,
                   &EditMenu::setUpPosition);
}

QAction* EditMenu::inGame(QAction* action)
{
    // With this context a key counts only while the focus is in a widget the action was added to,
    // or in one of its children. Adding the action to the pane is what gives the pane that role.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    pane_.addAction(action);
    return action;
}

void EditMenu::updateUndo()
{
    undo_->setEnabled(pane_.editor().canUndo());
    redo_->setEnabled(pane_.editor().canRedo());
}

void EditMenu::addComments(QMenu& menu)
{
    inGame(menu.addAction(tr("Comment &Before Move\u2026"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K), this,
                          [this] { comment(true); }));
    inGame(menu.addAction(tr("&Comment After Move\u2026"), QKeySequence(Qt::CTRL | Qt::Key_K), this,
                          [this] { comment(false); }));
}

void EditMenu::comment(bool before)
{
    const chess::Game& game = pane_.game();
    const int node = pane_.currentNode();
    // The comment before a move is read through GameEditor::commentBefore. The comment after it is
    // read straight from the node. node indexes game.nodes directly, so the pane's current node
    // must be a valid index.
    const std::string now = before ? GameEditor::commentBefore(game, node) : game.nodes[std::size_t(node)].commentAfter;
    const std::optional<QString> text =
        prompts_.askLongText(before ? tr("Comment before the move") : tr("Comment after the move"),
                             node == 0 ? tr("Comment before the first move:") : tr("Comment:"),
                             QString::fromStdString(now));
    // Cancel gives no value and nothing changes. An accepted empty text still goes on and reaches
    // the editor as an empty string.
    if (!text)
        return;
    // A comment's line breaks are blanks to a reader of PGN: the writer fills its lines itself.
    const std::string comment = text->simplified().toStdString();
    // The pane supplies the editor and the node to change as `at`. The lambda's return value is
    // whatever the chosen setter returns.
    pane_.edit([&](GameEditor& editor, int at) {
        return before ? editor.setCommentBefore(at, comment) : editor.setCommentAfter(at, comment);
    });
}

void EditMenu::addMarks(QMenu& menu)
{
    // Typed at the board or the move list too ("!?" then Enter): the glyph stands where a key would.
    QMenu* marks = menu.addMenu(tr("Move &Mark"));
    // Each entry shows its translated name, a tab, then the glyph. Qt's menus draw the text after
    // a tab right-aligned, in the shortcut column. The NAG number is copied into each action's
    // lambda.
    for (const Annotation& mark : kMoveMarks)
        marks->addAction(QStringLiteral("%1\t%2").arg(tr(mark.name), QString::fromUtf8(mark.shown)), this,
                         [this, nag = mark.nag] {
                             pane_.edit([&](GameEditor& editor, int at) { return editor.setMoveMark(at, nag); });
                         });
    marks->addSeparator();
    // No Mark sets the move mark to NAG 0.
    marks->addAction(tr("No Mark"), this,
                     [this] { pane_.edit([](GameEditor& editor, int at) { return editor.setMoveMark(at, 0); }); });
    QMenu* signs = menu.addMenu(tr("Position &Sign"));
    // Built the same way as the move marks, but through setPositionSign. No Sign passes 0 in the
    // same way.
    for (const Annotation& sign : kPositionSigns)
        signs->addAction(QStringLiteral("%1\t%2").arg(tr(sign.name), QString::fromUtf8(sign.shown)), this,
                         [this, nag = sign.nag] {
                             pane_.edit([&](GameEditor& editor, int at) { return editor.setPositionSign(at, nag); });
                         });
    signs->addSeparator();
    signs->addAction(tr("No Sign"), this,
                     [this] { pane_.edit([](GameEditor& editor, int at) { return editor.setPositionSign(at, 0); }); });
}

void EditMenu::addVariations(QMenu& menu)
{
    // Turns a GameEditor member that takes a node index into a menu slot that applies it through
    // pane_.edit. The member pointer is captured by value, so each action keeps its own.
    const auto change = [this](int (GameEditor::*edit)(int)) {
        return [this, edit] { pane_.edit([edit](GameEditor& editor, int at) { return (editor.*edit)(at); }); };
    };
    inGame(menu.addAction(tr("&Promote Variation"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up), this,
                          change(&GameEditor::promoteVariation)));
    inGame(menu.addAction(tr("Move Variation &Up"), QKeySequence(Qt::CTRL | Qt::Key_Up), this,
                          change(&GameEditor::moveVariationUp)));
    // The bare Delete key is bound only inside the pane through inGame, so Delete in a text field
    // or the list still does its usual work there.
    inGame(menu.addAction(tr("&Delete Variation"), QKeySequence(Qt::Key_Delete), this,
                          change(&GameEditor::deleteVariation)));
    inGame(menu.addAction(tr("Delete Moves &After"), QKeySequence(Qt::CTRL | Qt::Key_Delete), this,
                          change(&GameEditor::deleteMovesAfter)));
    inGame(menu.addAction(tr("Delete Moves Befor&e"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete), this,
                          change(&GameEditor::deleteMovesBefore)));
}

void EditMenu::addResults(QMenu& menu)
{
    QMenu* results = menu.addMenu(tr("Res&ult"));
    // QT_TR_NOOP only marks the names for translation. tr() translates them when each entry is
    // built. The result token follows the tab, for example "White won" then "1-0".
    const std::pair<const char*, const char*> all[] = {{"1-0", QT_TR_NOOP("White won")},
                                                       {"0-1", QT_TR_NOOP("Black won")},
                                                       {"1/2-1/2", QT_TR_NOOP("Drawn")},
                                                       {"*", QT_TR_NOOP("Not known, or still playing")}};
    for (const auto& [result, name] : all)
        results->addAction(QStringLiteral("%1\t%2").arg(tr(name), QString::fromLatin1(result)), this,
                           [this, result = std::string(result)] {
                               pane_.edit([&](GameEditor& editor, int at) { return editor.setResult(at, result); });
                           });
}

void EditMenu::editTags()
{
    // The leading :: calls the free dialog function rather than this member. No value means the
    // dialog was cancelled.
    const std::optional<Tags> tags = ::editTags(&window_, pane_.game());
    if (!tags)
        return;
    // Looks for the Result tag once, before the edit. The iterator points into *tags, which
    // outlives the edit call below.
    const auto result = std::find_if(tags->begin(), tags->end(), [](const auto& tag) { return tag.first == "Result"; });
    pane_.edit([&](GameEditor& editor, int at) {
        // editor.change mutates the game through this lambda. The lambda returns the node index,
        // or -1 when the edit is to count as no step.
        return editor.change(at, [&](chess::Game& game) {
            // Writing the whole game before and after catches any change in tags or result. For
            // example, OK pressed on unchanged tags writes the same text, so the lambda returns
            // -1.
            const std::string before = chess::writeGame(game);
            game.tags = *tags;
            // Without a Result tag in the dialog's tags, game.result keeps its old value.
            if (result != tags->end())
                game.result = result->second;
            // OK with nothing changed is no step, though the roster's tags a game lacked are now written in.
            return chess::writeGame(game) == before ? -1 : at;
        });
    });
}

void EditMenu::setUpPosition()
{
    // The board editor starts from the position currently shown. The status message appears only
    // when showNewGame reports that the new game was taken.
    const std::optional<chess::Position> position = ::setUpPosition(&window_, pane_.currentPosition());
    if (position && window_.showNewGame(chess::newGame(*position)))
        window_.say(tr("A new game from the position set up."));
}

void EditMenu::paste()
{
    const QString text = QApplication::clipboard()->text();
    // A clipboard that is empty or only whitespace is reported in the status bar, and readPaste is
    // never called.
    if (text.trimmed().isEmpty())
        return window_.say(tr("Nothing to paste: the clipboard holds no text."));
    // readPaste classifies the text as a position, one or more games, or nothing. It also carries
    // an error text, which can be non-empty alongside games.
    PasteResult pasted = readPaste(text.toStdString());
    const QString fault = QString::fromStdString(pasted.error);
    switch (pasted.kind) {
    case PasteKind::Position:
        // For the Position kind the optional position is dereferenced without a check. This kind
        // is taken to always carry one.
        if (window_.showNewGame(chess::newGame(*pasted.position)))
            window_.say(tr("A new game from the position pasted."));
        return;
    case PasteKind::Games: {
        // One game is shown at a time: the first, and the count says there were more.
        const std::size_t count = pasted.games.size();
        // The game count is read before the first game is moved out. If showNewGame refuses the
        // game, nothing is said.
        if (!window_.showNewGame(std::move(pasted.games.front())))
            return;
        const QString said =
            count == 1 ? tr("A new game pasted.")
                       : tr("%1 games pasted; the first is shown.").arg(QLocale().toString(qulonglong(count)));
        window_.say(fault.isEmpty() ? said : said + QLatin1Char(' ') + fault);
        return;
    }
    case PasteKind::Nothing:
        // The error text, possibly empty, follows "Nothing pasted."
        return window_.say(tr("Nothing pasted. %1").arg(fault));
    }
}
