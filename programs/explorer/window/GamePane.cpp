/*
 * Shows one game: a headline of its tags, the board with an evaluation bar and buttons to step
 * through it, and the move list with a line for typed moves and a graph of evaluations. The game
 * is held by editor_, and navigator_ keeps the node shown within it. Changes such as playing,
 * undoing, marking and annotating go through edit, which compares the editor's revision before and
 * after: a new revision rebuilds the headline, move list and graph through showChanged, while no
 * change just moves to the node returned. refresh alone puts the current node on the board, the
 * list and the graph, and then emits positionShown.
 */
#include "programs/explorer/window/GamePane.h"

#include "programs/explorer/window/EvalBar.h"
#include "programs/explorer/window/EvalGraph.h"
#include "programs/explorer/window/Headline.h"

#include "qt/board_view/BoardView.h"
#include "programs/explorer/logic/GameDate.h"
#include "programs/explorer/window/MoveListView.h"
#include "programs/explorer/window/MoveTyping.h"
#include "programs/explorer/logic/TypedEntry.h"
#include "lib/positions/OpeningNames.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace {

// A tag's value, turned from the game's std::string into Qt text.
QString tagText(const chess::Game& game, const char* name)
{
    return QString::fromStdString(game.tag(name));
}

// "Carlsen, Magnus (2835) – Anand, V. (2780)  1-0" over "Event · Date" over the opening.
std::vector<Headline::Line> headlineOf(const chess::Game& game)
{
    // Each name is one piece of the line, and its rating follows in brackets only when that rating
    // tag is not empty.
    Headline::Line players;
    const auto player = [&](const char* name, const char* elo) {
        players.push_back({tagText(game, name), true, false, true});
        if (!game.tag(elo).empty())
            players.push_back({QStringLiteral(" (%1)").arg(tagText(game, elo))});
    };
    player("White", "WhiteElo");
    players.push_back({QStringLiteral(" \u2013 ")});
    player("Black", "BlackElo");
    // The result is kept apart from the names by two non-breaking spaces, and is left out when the
    // game has none.
    if (!game.result.empty())
        players.push_back({QStringLiteral("\u00a0\u00a0") + QString::fromStdString(game.result), true});
    Headline::Line where;
    for (const char* name : {"Event", "Site", "Date", "Round"}) {
        QString value = tagText(game, name);
        // The date is made readable first, so the checks below apply to what readableDate returns.
        if (name == std::string_view("Date"))
            value = readableDate(value);
        if (value.isEmpty() || value == QLatin1String("?") || value.startsWith(QLatin1String("????")))
            continue;
        if (!where.empty())
            where.push_back({QStringLiteral(" \u00b7 ")});
        // Only Event and Site get the last flag set, like the players' names; Date and Round do
        // not.
        const bool named = name == std::string_view("Event") || name == std::string_view("Site");
        where.push_back({name == std::string_view("Round") ? GamePane::tr("round %1").arg(value) : value, false, false,
                         named});
    }
    // The players and where lines are always both there, even when no tag of the second was kept.
    std::vector<Headline::Line> lines{players, where};
    // The opening by the positions the game reaches, so a transposition is named too.
    if (const positions::OpeningName* opening = positions::openingOf(game))
        lines.push_back({{QStringLiteral("%1 %2").arg(QString::fromStdString(opening->eco),
                                                      QString::fromStdString(opening->name)),
                          false, true, true}});
    return lines;
}

}  // namespace

GamePane::GamePane(QWidget* parent)
    : QWidget(parent), headline_(new Headline(this)), board_(new BoardView(this)), moves_(new MoveListView(this)),
      typedLabel_(new QLabel(this)), typing_(new MoveTyping(*typedLabel_, this)), evalBar_(new EvalBar(this)),
      graph_(new EvalGraph(this))
{
    board_->setFocusPolicy(Qt::ClickFocus);
    board_->setMovesAllowed(true);
    // The board asks this pane which piece a promoting pawn becomes.
    board_->setPromotionChooser([this] { return choosePromotion(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    addButton(buttons, QStyle::SP_MediaSkipBackward, tr("First (Home)"), &GamePane::toStart);
    addButton(buttons, QStyle::SP_MediaSeekBackward, tr("Back (\u2190)"), &GamePane::back);
    // No slot, so addButton connects no click; the toggle drives setAutoplay instead, which checks
    // the button back without looping because it returns early once the timer already matches.
    play_ = addButton(buttons, QStyle::SP_MediaPlay, tr("Play through (Space)"), nullptr);
    play_->setCheckable(true);
    connect(play_, &QToolButton::toggled, this, &GamePane::setAutoplay);
    addButton(buttons, QStyle::SP_MediaSeekForward, tr("Forward (\u2192)"), &GamePane::forward);
    addButton(buttons, QStyle::SP_MediaSkipForward, tr("Last (End)"), &GamePane::toEnd);
    buttons->addSpacing(12);
    QToolButton* flipButton = addButton(buttons, QStyle::SP_BrowserReload, tr("Flip board (F)"), &GamePane::flip);
    // The standard icon is only a placeholder, cleared so the button shows an arrow character
    // instead.
    flipButton->setIcon({});
    flipButton->setText(QStringLiteral("\u21c5"));
    buttons->addStretch();

    auto* boardSide = new QWidget(this);
    auto* boardLayout = new QVBoxLayout(boardSide);
    boardLayout->setContentsMargins(8, 6, 4, 4);
    boardLayout->addWidget(headline_);
    auto* boardRow = new QHBoxLayout;
    boardRow->setSpacing(4);
    boardRow->addWidget(evalBar_, 0, Qt::AlignVCenter);
    boardRow->addWidget(board_, 1);
    evalBar_->followBoard(board_);
    // The bar follows the board's size but starts hidden; nothing here shows it again.
    evalBar_->hide();
    boardLayout->addLayout(boardRow, 1);
    boardLayout->addLayout(buttons);

    auto* movesSide = new QWidget(this);
    auto* movesLayout = new QVBoxLayout(movesSide);
    movesLayout->setContentsMargins(0, 0, 0, 0);
    movesLayout->setSpacing(2);
    movesLayout->addWidget(moves_, 1);
    movesLayout->addWidget(typedLabel_);
    movesLayout->addWidget(graph_);
    // Hidden until showEvaluations has one evaluation for each node of the main line.
    graph_->hide();

    split_ = new QSplitter(Qt::Horizontal, this);
    split_->addWidget(boardSide);
    split_->addWidget(movesSide);
    // Sizes for the first run only; restoreLayout may replace them.
    split_->setSizes({520, 480});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split_);

    connect(moves_, &MoveListView::nodeClicked, this, &GamePane::goTo);
    typedLabel_->setContentsMargins(6, 2, 6, 2);
    typing_->watch(*board_);
    typing_->watch(*moves_);
    connect(typing_, &MoveTyping::entered, this, &GamePane::enterTyped);
    // The graph's index is a place in the main line; an index outside it is ignored.
    connect(graph_, &EvalGraph::indexChosen, this, [this](int index) {
        const std::vector<int> line = game().mainLine();
        if (index >= 0 && index < int(line.size()))
            goTo(line[std::size_t(index)]);
    });
    connect(board_, &BoardView::moveMade, this, &GamePane::playMove);
    // Each wheel step is one move: a positive count goes forward, a negative one goes back.
    connect(board_, &BoardView::wheelStep, this, [this](int steps) {
        for (; steps > 0; --steps)
            forward();
        for (; steps < 0; ++steps)
            back();
    });
    const auto shortcut = [this](Qt::Key key, void (GamePane::*slot)()) {
        auto* made = new QShortcut(QKeySequence(key), this, this, slot);
        // Up and Down work only while the focus is in this pane or one of its children.
        made->setContext(Qt::WidgetWithChildrenShortcut);
    };
    shortcut(Qt::Key_Down, &GamePane::nextAlternative);
    shortcut(Qt::Key_Up, &GamePane::previousAlternative);

    // Once a second it steps forward, and it stops by itself at a node with no children, the end
    // of the line it follows.
    autoplay_.setInterval(1000);
    connect(&autoplay_, &QTimer::timeout, this, [this] {
        forward();
        if (game().nodes[std::size_t(currentNode())].children.empty())
            setAutoplay(false);
    });
    // The pane starts with no game and shows this message in the headline instead.
    showNothing(tr("Open a PGN file, then choose a game from the list."));
}

// A null slot leaves the button unconnected; the button is returned so the caller can connect or
// change it.
QToolButton* GamePane::addButton(QHBoxLayout* row, QStyle::StandardPixmap icon, const QString& tip,
                                 void (GamePane::*slot)())
{
    auto* button = new QToolButton(this);
    button->setIcon(style()->standardIcon(icon));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setIconSize({24, 24});
    if (slot)
        connect(button, &QToolButton::clicked, this, slot);
    row->addWidget(button);
    return button;
}

// The splitter between the board side and the moves side, kept between runs.
QByteArray GamePane::saveLayout() const
{
    return split_->saveState();
}

void GamePane::restoreLayout(const QByteArray& layout)
{
    split_->restoreState(layout);
}

// The navigator and the move list point into the editor's game, so both are set again after the
// editor takes the new one. The typed text is cleared, and the unread text is handed to the move
// list.
void GamePane::showGame(chess::Game game, const QString& unread)
{
    setAutoplay(false);
    editor_.setGame(std::move(game));
    hasGame_ = true;
    navigator_.setGame(&editor_.game());
    headline_->setLines(headlineOf(editor_.game()));
    unread_ = unread;
    moves_->setGame(&editor_.game());
    moves_->showUnread(unread_);
    typing_->clear();
    // A file that carries evaluations shows their graph at once.
    evaluations_ = engine::evaluationsOf(editor_.game());
    showEvaluations();
    refresh();
    emit edited();
}

// A new game is shown the same way as one read from a file.
void GamePane::newGame(chess::Game game)
{
    showGame(std::move(game));
}

void GamePane::markSaved()
{
    // std::exchange sets hasGame_ and returns its old value; only a game that had none gets a
    // headline of tags, replacing the message that showNothing wrote.
    editor_.markSaved();
    // Moves from the empty board, once saved, are a game of their own.
    if (!std::exchange(hasGame_, true))
        headline_->setLines(headlineOf(editor_.game()));
    emit edited();
}

// change gets the editor and the current node and returns the node to show. A new revision means
// the game changed; without one, a node of zero or more is simply visited, and a negative node
// leaves everything as it was.
void GamePane::edit(const std::function<int(GameEditor& editor, int node)>& change)
{
    const int revision = editor_.revision();
    const int node = change(editor_, currentNode());
    if (editor_.revision() != revision)
        showChanged(node);
    else if (node >= 0)
        goTo(node);
}

// Unlike showGame this keeps the unread text and the typed line, and it moves to the node given
// before refresh.
void GamePane::showChanged(int node)
{
    setAutoplay(false);
    navigator_.setGame(&editor_.game());
    if (hasGame_)  // moves from the empty board keep the line saying how to open a game
        headline_->setLines(headlineOf(editor_.game()));
    moves_->setGame(&editor_.game());
    moves_->showUnread(unread_);
    // The graph is of the evaluations the game's comments carry, as they now stand.
    evaluations_ = engine::evaluationsOf(editor_.game());
    showEvaluations();
    navigator_.goTo(node);
    refresh();
    emit edited();
}

void GamePane::undo()
{
    // The current node is ignored; the editor alone decides where undo and redo land.
    edit([](GameEditor& editor, int) { return editor.undo(); });
}

void GamePane::redo()
{
    edit([](GameEditor& editor, int) { return editor.redo(); });
}

void GamePane::enterTyped(const QString& text)
{
    // The text is read against the position shown, so the same text can be a move in one position
    // and an error in another.
    const TypedEntry entry = readTyped(currentPosition(), text.toStdString());
    switch (entry.kind) {
    case TypedEntry::Kind::Move:
        return playMove(entry.move);
    case TypedEntry::Kind::MoveMark:
    case TypedEntry::Kind::PositionSign:
        // Node 0 is the starting position with no move before it, so a mark or sign there has
        // nothing to belong to.
        if (currentNode() == 0)
            return typing_->showError(tr("%1: go to a move first; the sign is for the move shown.").arg(text));
        return edit([&](GameEditor& editor, int node) {
            return entry.kind == TypedEntry::Kind::MoveMark ? editor.setMoveMark(node, entry.nag)
                                                            : editor.setPositionSign(node, entry.nag);
        });
    case TypedEntry::Kind::Error:
        return typing_->showError(QString::fromStdString(entry.error));
    }
}

// All of it runs inside one editor change, so a single undo removes the whole annotation, and the
// node shown stays the same.
void GamePane::annotate(const engine::Evaluations& evaluations, const engine::BestLines& lines)
{
    // The evaluations, the marks and the better lines written into the game are one change of it.
    edit([&](GameEditor& editor, int node) {
        return editor.change(node, [&](chess::Game& game) {
            engine::annotate(game, evaluations);
            engine::addBetterLines(game, evaluations, lines);
            return node;
        });
    });
}

void GamePane::showEvaluations()
{
    const chess::Game& shown = game();
    const std::vector<int> line = shown.mainLine();
    // Evaluations are only used when there is one for each node of the main line; for a main line
    // of 41 nodes, 40 evaluations empty the graph. Once cleared, refresh leaves the graph alone.
    if (evaluations_.size() != line.size()) {
        evaluations_.clear();
        graph_->setCurve({}, {});
        graph_->hide();
        return;
    }
    std::vector<std::optional<double>> chances;
    for (std::size_t i = 0; i < line.size(); ++i)
        chances.push_back(engine::chancesAt(shown, line[i], evaluations_[i]));
    const chess::Position& start = shown.nodes[0].position;
    // The graph is given the first position's move number and side to move, so a game set up from
    // a later position is numbered from there.
    graph_->setStart(start.fullmoveNumber(), start.sideToMove() == chess::Colour::White);
    graph_->setCurve(std::move(chances), engine::marksOf(shown, evaluations_));
    graph_->show();
}

void GamePane::playLine(const std::vector<chess::Move>& moves)
{
    edit([&](GameEditor& editor, int node) { return editor.playLine(node, moves); });
}

void GamePane::showNothing(const QString& why)
{
    setAutoplay(false);
    // An empty game still has node 0, so the navigator and refresh have a position to show while
    // the move list has no game.
    editor_.setGame(chess::Game{});
    unread_.clear();
    hasGame_ = false;
    navigator_.setGame(&editor_.game());
    typing_->clear();
    headline_->setMessage(why);
    moves_->setGame(nullptr);
    evaluations_.clear();
    showEvaluations();
    refresh();
    emit edited();
}

void GamePane::refresh()
{
    const chess::GameNode& node = game().nodes[std::size_t(currentNode())];
    // Node 0 has no parent and so no last move; every other node gives the board the move that
    // reached it.
    board_->setPosition(node.position, node.parent < 0 ? std::nullopt : std::optional<chess::Move>(node.move));
    moves_->setCurrent(currentNode());
    if (!graph_->empty()) {
        const std::vector<int> line = game().mainLine();
        const auto at = std::find(line.begin(), line.end(), currentNode());
        // Inside a variation the current node is not on the main line, so the graph is given -1.
        graph_->setCurrent(at == line.end() ? -1 : int(at - line.begin()));
    }
    emit positionShown();
}

chess::PieceKind GamePane::choosePromotion()
{
    // A preset answer skips the menu entirely.
    if (promotionAnswer_)
        return *promotionAnswer_;
    QMenu menu(this);
    const bool white = currentPosition().sideToMove() == chess::Colour::White;
    const struct {
        chess::PieceKind piece;
        const char* whiteSign;
        const char* blackSign;
        const char* name;
    } pieces[] = {{chess::PieceKind::Queen, "\u2655", "\u265b", QT_TR_NOOP("Queen")},
                  {chess::PieceKind::Rook, "\u2656", "\u265c", QT_TR_NOOP("Rook")},
                  {chess::PieceKind::Bishop, "\u2657", "\u265d", QT_TR_NOOP("Bishop")},
                  {chess::PieceKind::Knight, "\u2658", "\u265e", QT_TR_NOOP("Knight")}};
    for (const auto& piece : pieces)
        menu.addAction(QString::fromUtf8(white ? piece.whiteSign : piece.blackSign) + QLatin1Char(' ') + tr(piece.name))
            ->setData(int(piece.piece));
    const QAction* chosen = menu.exec(QCursor::pos());
    // Closing the menu without choosing gives PieceKind::None.
    return chosen ? chess::PieceKind(chosen->data().toInt()) : chess::PieceKind::None;
}

void GamePane::playMove(const chess::Move& move)
{
    // A move the game has is followed; another extends the line or starts a variation.
    edit([&](GameEditor& editor, int node) { return editor.playMove(node, move); });
}

void GamePane::goTo(int node)
{
    // goTo, forward and back redraw only when the navigator reports that it moved.
    if (navigator_.goTo(node))
        refresh();
}

void GamePane::forward()
{
    if (navigator_.forward())
        refresh();
}

void GamePane::back()
{
    if (navigator_.back())
        refresh();
}

void GamePane::toStart()
{
    // toStart and toEnd always redraw, whether or not the node changed.
    navigator_.toStart();
    refresh();
}

void GamePane::toEnd()
{
    navigator_.toEnd();
    refresh();
}

void GamePane::nextAlternative()
{
    // Reached through the Up and Down shortcuts, which switch between the moves that branch from
    // the same position.
    if (navigator_.nextAlternative())
        refresh();
}

void GamePane::previousAlternative()
{
    if (navigator_.previousAlternative())
        refresh();
}

void GamePane::setAutoplay(bool on)
{
    // Returning when the state is already right stops the button's toggled signal from looping
    // back here and stops autoplayChanged from being emitted twice.
    if (on == autoplay_.isActive())
        return;
    if (on)
        autoplay_.start();
    else
        autoplay_.stop();
    play_->setChecked(on);
    play_->setIcon(style()->standardIcon(on ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    emit autoplayChanged(on);
}

void GamePane::flip()
{
    board_->setFlipped(!board_->flipped());
    // The evaluation bar is turned to match the board after each flip.
    evalBar_->setFlipped(board_->flipped());
}
