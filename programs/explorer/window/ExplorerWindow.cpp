/*
 * The main window of a PGN explorer: a search bar over a table of the games found, and below them
 * the game pane beside the move tree and, while it runs, the engine. Opening a file sets file_,
 * starts its index and runs a search; GameSearch streams found games into model_, and searchDone
 * hands the finished list to listed_, which the tree, duplicates, players and export read.
 * Choosing a row loads its game in the background through loading_, and showLoaded shows it. Every
 * change of game or file first goes through saving_->settle, so unsaved changes are dealt with
 * before they are replaced. searchedStamp_ holds the file's stamp at the last search; offsets in
 * the list are only used against that version.
 */
#include "programs/explorer/window/ExplorerWindow.h"

#include "lib/chess/GameEdit.h"
#include "lib/chess/GameReader.h"
#include "lib/chess/GameWriter.h"
#include "lib/chess/PolyglotKey.h"
#include "lib/chess/San.h"
#include "lib/positions/OpeningNames.h"
#include "lib/system/File.h"
#include "programs/explorer/logic/FileIndex.h"
#include "programs/explorer/logic/ListedGames.h"
#include "programs/explorer/logic/PlayersOfList.h"
#include "programs/explorer/window/AnalysisPane.h"
#include "programs/explorer/window/AnnotateWiring.h"
#include "programs/explorer/window/BookmarksMenu.h"
#include "programs/explorer/window/EngineSettings.h"
#include "programs/explorer/window/EvalBar.h"
#include "programs/explorer/window/ExplorerMenus.h"
#include "programs/explorer/window/GamePane.h"
#include "programs/explorer/window/GameSaving.h"
#include "programs/explorer/window/GamesModel.h"
#include "programs/explorer/window/MoveListView.h"
#include "programs/explorer/window/PlayersDialog.h"
#include "programs/explorer/window/Prompts.h"
#include "programs/explorer/window/RecoveryWiring.h"
#include "programs/explorer/window/RepeatsDialog.h"
#include "programs/explorer/window/SearchBar.h"
#include "programs/explorer/window/Sizing.h"
#include "programs/explorer/window/TreePane.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <set>

namespace {

constexpr int kWidestColumn = 300;  // the widest a column is made to fit its values
constexpr int kOpeningWidth = 260;  // the Opening column's, before the openings are named

// The application's name, shown alone while no file is open and after the file's name otherwise.
QString baseTitle()
{
    return QCoreApplication::applicationName();
}

}  // namespace

// Order matters: saving_ exists before recovery_, which takes it; menus_ before bookmarks_, which
// fills menus_->bookmarks(); menus_ before connectPanes, which connects its tree action.
// restoreSettings comes after the connections, so any change it makes to the tree action's checked
// state reaches setTreeShown.
ExplorerWindow::ExplorerWindow(QSettings& settings, Prompts& prompts)
    : settings_(settings), prompts_(prompts), searchBar_(new SearchBar(this)), listed_(new ListedGames(this)),
      model_(new GamesModel(*listed_, this)), table_(new QTableView(this)), pane_(new GamePane(this)),
      tree_(new TreePane(this)), split_(new QSplitter(Qt::Vertical, this)),
      gameSplit_(new QSplitter(Qt::Horizontal, this)), status_(new QLabel(this)), progress_(new QProgressBar(this)),
      analysis_(new AnalysisPane(this)), sideSplit_(new QSplitter(Qt::Vertical, this))
{
    setWindowTitle(baseTitle());
    setAcceptDrops(true);
    setUpTable();
    layOut();
    setUpIndex();
    saving_ = new GameSaving(*pane_, settings_, prompts_, this);
    recovery_ = new RecoveryWiring(*pane_, *saving_, settings_, prompts_, this);
    menus_ = new ExplorerMenus(*this, settings_, prompts_);
    bookmarks_ = new BookmarksMenu(*menus_->bookmarks(), settings_, prompts_, this);
    annotate_ = new AnnotateWiring(*pane_, *analysis_, settings_, prompts_, this);
    connectSearch();
    connectPanes();
    connectWork();
    restoreSettings();
    setStatus(tr("Open a PGN file: File \u2192 Open (Ctrl+O), or drop one here."));
}

void ExplorerWindow::setUpTable()
{
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);  // found order until a header is clicked
    table_->setSortingEnabled(true);
    table_->setAlternatingRowColors(true);
    // The chosen game stays marked while the user is busy with its moves.
    QPalette palette = table_->palette();
    // Without this the row of the chosen game loses its highlight whenever focus moves to the
    // board or the moves; lighter(160) gives a paler shade of the active highlight.
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight).lighter(160));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Active, QPalette::Text));
    table_->setPalette(palette);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    // Row height is the font's height plus 6 pixels, so rows follow the user's font size.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->horizontalHeader()->setStretchLastSection(true);
    // One starting width per column up to the Opening column, in column order. A saved header
    // state restored in restoreSettings overrides them, and a newly opened file's first search
    // refits them in sizeColumnsToList.
    const int widths[GamesModel::kOpeningColumn + 1] = {60, 170, 50, 170, 50, 60, 90, 200, 140, 50, 50, 260};
    for (int column = 0; column <= GamesModel::kOpeningColumn; ++column)
        table_->setColumnWidth(column, widths[column]);
}

// split_ stacks the search bar and table over gameSplit_; gameSplit_ puts the game pane on the
// left and sideSplit_ (tree over engine) on the right. The sizes here only hold until
// restoreSettings brings back saved ones.
void ExplorerWindow::layOut()
{
    auto* top = new QWidget(this);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(0);
    topLayout->addWidget(searchBar_);
    topLayout->addWidget(table_);
    split_->setObjectName(QStringLiteral("listAndGame"));
    gameSplit_->addWidget(pane_);
    // The tree and, while it runs, the engine beside the game: the width of a small screen stays the game's.
    sideSplit_->addWidget(tree_);
    sideSplit_->addWidget(analysis_);
    sideSplit_->setSizes({300, 300});
    // Hidden until setAnalysing(true) shows it.
    analysis_->hide();
    gameSplit_->addWidget(sideSplit_);
    // With stretch factors 3 and 1, three quarters of any extra width on resize goes to the game.
    gameSplit_->setStretchFactor(0, 3);
    gameSplit_->setStretchFactor(1, 1);
    gameSplit_->setSizes({620, 380});
    split_->addWidget(top);
    split_->addWidget(gameSplit_);
    split_->setSizes({360, 540});
    setCentralWidget(split_);

    progress_->setMaximumWidth(200);
    // Progress is kept in thousandths: setProgress turns done and total into a value from 0 to
    // 1000.
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);
    progress_->hide();
    // Stretch 1 gives the message all free width; the progress bar and the indexing label sit at
    // the right as permanent widgets.
    statusBar()->addWidget(status_, 1);
    statusBar()->addPermanentWidget(progress_);
}

// FileIndex builds an index of the open file in the background; indexing_ shows its progress in
// the status bar until it is ready or fails.
void ExplorerWindow::setUpIndex()
{
    index_ = new FileIndex(this);
    indexing_ = new QLabel(this);
    indexing_->setToolTip(tr("Once the file is indexed, trees and searches by position answer at once"));
    indexing_->hide();
    statusBar()->addPermanentWidget(indexing_);
    connect(index_, &FileIndex::progress, this, [this](qint64 done, qint64 total) {
        // A total of 0 shows 0% rather than dividing by zero; done 3 of total 4 shows 75%.
        indexing_->setText(tr("Indexing the file: %1%").arg(total > 0 ? done * 100 / total : 0));
        indexing_->show();
    });
    // The tree is redrawn at once because updateTree passes whether the index is usable, which has
    // just changed.
    connect(index_, &FileIndex::ready, this, [this] {
        indexing_->hide();
        updateTree();
    });
    connect(index_, &FileIndex::failed, this, [this](const QString& message) {
        indexing_->hide();
        setStatus(message);
    });
}

void ExplorerWindow::connectSearch()
{
    connect(searchBar_, &SearchBar::searchRequested, this, &ExplorerWindow::search);
    connect(searchBar_, &SearchBar::stopRequested, this, &ExplorerWindow::stopSearch);
    // Leaving the search bar downwards selects the current row, or the first one when none is
    // current, and only when rows exist.
    connect(searchBar_, &SearchBar::leaveDown, this, [this] {
        if (model_->rowCount() > 0)
            table_->selectRow(table_->currentIndex().isValid() ? table_->currentIndex().row() : 0);
        table_->setFocus();
    });
    connect(&search_, &GameSearch::found, this, [this](const std::vector<pgn_scan::GameRecord>& games) {
        // Games arrive in batches while the search runs; each batch is appended and the running
        // count shown.
        model_->append(games);
        setStatus(tr("Searching\u2026 %1 games found").arg(QLocale().toString(qulonglong(model_->rowCount()))));
    });
    connect(&search_, &GameSearch::progress, this,
            [this](quint64 done, quint64 total) { setProgress(qint64(done), qint64(total)); });
    connect(&search_, &GameSearch::finished, this, &ExplorerWindow::searchDone);
    // A current row change shows its game; an invalid index, as when showNewGame clears the
    // selection, shows nothing.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    showRow(current.row());
            });
    // Enter or a double click on a row hands the keys to the move list.
    connect(table_, &QTableView::activated, this, [this] { pane_->moveList()->setFocus(); });
}

void ExplorerWindow::connectPanes()
{
    // Each position shown restarts this 25 ms single-shot timer, so stepping quickly through many
    // moves redraws the tree only once the stepping pauses.
    treeDue_.setSingleShot(true);
    treeDue_.setInterval(25);
    connect(&treeDue_, &QTimer::timeout, this, &ExplorerWindow::updateTree);
    // qOverload picks the start() that takes no interval, so the 25 ms set above is kept.
    connect(pane_, &GamePane::positionShown, &treeDue_, qOverload<>(&QTimer::start));
    connect(menus_->treeShown(), &QAction::toggled, this, &ExplorerWindow::setTreeShown);
    // The engine follows the board wherever it goes.
    connect(pane_, &GamePane::positionShown, this, [this] {
        if (analysis_->active())
            analysis_->follow(pane_->currentPosition());
    });
    connect(analysis_, &AnalysisPane::scoreChanged, this,
            [this](const std::optional<engine::Score>& white) { pane_->evalBar()->setScore(white); });
    connect(analysis_, &AnalysisPane::lineChosen, pane_, &GamePane::playLine);
    connect(analysis_, &AnalysisPane::settingsWanted, this, [this] {
        // The options are saved and synced before the pane is given them; a cancelled dialog
        // changes nothing.
        EngineSettingsDialog dialog(analysis_->options(), this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        saveEngineOptions(settings_, dialog.options());
        syncSettings(settings_, prompts_, tr("The engine chosen"));
        analysis_->setOptions(dialog.options());
    });

    connect(tree_, &TreePane::moveChosen, this, [this](const QString& san) {
        // The tree gives a move as SAN; it is parsed against the board's current position, and a
        // move that does not parse there is ignored.
        if (const auto move = chess::parseSan(pane_->currentPosition(), san.toStdString()))
            pane_->playMove(*move);
    });
}

void ExplorerWindow::connectWork()
{
    // The result of a background load arrives here; loading_.cancel elsewhere keeps a superseded
    // load from being shown.
    loading_.onResult([this](LoadedGame loaded) { showLoaded(std::move(loaded)); });

    connect(listed_, &ListedGames::repeatsProgress, this, &ExplorerWindow::setProgress);
    connect(listed_, &ListedGames::repeatsEnded, this, &ExplorerWindow::repeatsEnded);
    connect(listed_, &ListedGames::fileUnreadable, this, &ExplorerWindow::setStatus);
    connect(listed_, &ListedGames::exportEnded, this, [this](const QString& error) {
        // An empty error means the export succeeded, and the summary prepared in exportFoundGames
        // is shown.
        if (!error.isEmpty()) {
            setStatus(error);
            prompts_.error(error);
        } else {
            setStatus(exportSummary_);
        }
        emit exportFinished();
    });

    connect(bookmarks_, &BookmarksMenu::bookmarkWanted, this, &ExplorerWindow::bookmarkGame);
    connect(bookmarks_, &BookmarksMenu::located, this, &ExplorerWindow::showLocated);
    connect(bookmarks_, &BookmarksMenu::statusChanged, this, &ExplorerWindow::setStatus);

    connect(this, &ExplorerWindow::gameShown, annotate_, &AnnotateWiring::gameReplaced);
    connect(annotate_, &AnnotateWiring::statusChanged, this, &ExplorerWindow::setStatus);
    connect(annotate_, &AnnotateWiring::progressChanged, this, &ExplorerWindow::setProgress);
    connect(annotate_, &AnnotateWiring::progressEnded, progress_, &QWidget::hide);
    connect(annotate_, &AnnotateWiring::finished, this, &ExplorerWindow::annotationFinished);

    connect(pane_, &GamePane::edited, this, &ExplorerWindow::updateTitle);
    // Evaluations of the game as it was would land on other moves.
    connect(pane_, &GamePane::edited, annotate_, &AnnotateWiring::gameReplaced);
    connect(saving_, &GameSaving::statusChanged, this, &ExplorerWindow::setStatus);
    connect(saving_, &GameSaving::savedInPlace, this, &ExplorerWindow::gameSavedInPlace);
    connect(recovery_, &RecoveryWiring::statusChanged, this, &ExplorerWindow::setStatus);
    // A game added to the file listed is listed with the others by a new search.
    connect(saving_, &GameSaving::written, this, [this](const QString& written) {
        // The list is searched again only when the file has changed since its search and the
        // written file is the listed one; sameFile compares the encoded paths rather than the
        // strings, so two paths to one file match.
        if (!file_.isEmpty() && FileStamp::of(file_) != searchedStamp_ &&
            sys::sameFile(QFile::encodeName(written).toStdString(), QFile::encodeName(file_).toStdString()))
            search();
    });
}

// Each piece of the layout comes back from its own key, the same keys closeEvent writes.
void ExplorerWindow::restoreSettings()
{
    // The first time: most of the screen it opens on, which is where the pointer is.
    if (!restoreGeometry(settings_.value(QStringLiteral("window/geometry")).toByteArray())) {
        if (QScreen* pointed = QGuiApplication::screenAt(QCursor::pos()))
            setScreen(pointed);
        resize(firstSize(screen()->availableGeometry().size()));
    }
    // An empty or unreadable saved state leaves the splitter with the sizes layOut gave it.
    split_->restoreState(settings_.value(QStringLiteral("window/split")).toByteArray());
    pane_->restoreLayout(settings_.value(QStringLiteral("window/game")).toByteArray());
    table_->horizontalHeader()->restoreState(settings_.value(QStringLiteral("window/columns")).toByteArray());
    gameSplit_->restoreState(settings_.value(QStringLiteral("window/gameAndTree")).toByteArray());
    sideSplit_->restoreState(settings_.value(QStringLiteral("window/treeAndAnalysis")).toByteArray());
    // The tree is shown unless the user hid it last time.
    menus_->treeShown()->setChecked(settings_.value(QStringLiteral("window/tree"), true).toBool());
    searchBar_->setFields(SearchFields::load(settings_));
    analysis_->setOptions(loadEngineOptions(settings_));
}

// settle lets the user save or drop unsaved changes first; false means the current game stays and
// nothing is opened.
void ExplorerWindow::openFile(const QString& path)
{
    if (saving_->settle(tr("opening another file")))
        openSettled(path);
}

// The work of opening, without asking about unsaved changes: callers have already settled or, in
// recovery, have nothing to settle.
void ExplorerWindow::openSettled(const QString& path)
{
    // Kept absolute so comparisons with other absolute paths, such as a recovery entry's source,
    // match.
    file_ = QFileInfo(path).absoluteFilePath();
    saving_->setListedFile(file_);
    saving_->setOrigin({});
    index_->setFile(file_);  // the index of the file before stops being built
    indexing_->setVisible(index_->building());
    loading_.cancel();  // a game of the file before is not to be shown
    shownRecord_.reset();
    pane_->showNothing(tr("Choose a game from the list."));
    updateTitle();
    // Tells searchDone to fit the columns to this file's values once its first search lists games.
    sizeColumnsToFile_ = true;
    search();
}

void ExplorerWindow::search()
{
    runSearch(std::nullopt);
}

void ExplorerWindow::findGamesWithPosition()
{
    runSearch(pane_->currentPosition());
}

void ExplorerWindow::stopSearch()
{
    search_.stop();
}

void ExplorerWindow::runSearch(const std::optional<chess::Position>& position)
{
    // With no file open nothing is searched and the list stays as it is.
    if (file_.isEmpty())
        return setStatus(tr("Open a PGN file first: File \u2192 Open (Ctrl+O)."));
    const SearchFields fields = searchBar_->fields();
    pgn_scan::Query query;
    QString error;
    if (!fields.toQuery(query, error)) {
        // The games listed were found by other fields: they no longer answer these.
        forgetList();
        model_->clear();
        updateTree();
        setStatus(error);
        return prompts_.error(error);
    }
    fields.save(settings_);
    forgetList();
    model_->clear();
    // The stamp is taken before the search starts, so the list and every later load are tied to
    // the version of the file the search read.
    searchedStamp_ = FileStamp::of(file_);
    // The encoding is learnt afresh from each search's summary in searchDone.
    encoding_.reset();
    positionSought_ = position;
    // The index serves only a search by position, and only when it was built for the stamp just
    // taken.
    search_.start(file_, query, position, position && index_->usable(file_, searchedStamp_));
    searchBar_->setSearching(true);
    setProgress(0, 1);
    setStatus(position ? tr("Searching for the games with this position\u2026") : tr("Searching\u2026"));
}

void ExplorerWindow::searchDone(const GameSearch::Summary& summary)
{
    searchBar_->setSearching(false);
    progress_->hide();
    model_->resort();
    // An error without incomplete means the read failed outright: the file is forgotten and its
    // partial list dropped. With incomplete, the games found before the damage stay listed and the
    // error is added to the status.
    if (!summary.error.isEmpty() && !summary.incomplete) {
        setStatus(summary.error);
        model_->clear();  // games found before a read failed are not to be opened
        file_.clear();
        saving_->setListedFile(file_);
        updateTitle();
        prompts_.error(summary.error);
    } else {
        if (summary.encoding)
            encoding_ = *summary.encoding;
        menus_->rememberRecent(file_);
        const QLocale locale;
        // Examples: no games seen and not stopped gives 'x.pgn holds no games'; one match gives '1
        // game'; 12 matches stopped after 0.4 s gives 'Stopped: 12 games in 0.40 s'.
        const QString count = summary.gamesSeen == 0 && !summary.cancelled
                                  ? tr("%1 holds no games").arg(QFileInfo(file_).fileName())
                              : summary.matches == 0 ? tr("No game matches")
                              : summary.matches == 1 ? tr("1 game")
                                                     : tr("%1 games").arg(locale.toString(qulonglong(summary.matches)));
        const QString time = tr("in %1 s").arg(locale.toString(summary.seconds, 'f', 2));
        const QString found = positionSought_ ? tr("%1 with this position").arg(count) : count;
        QString status = summary.cancelled ? tr("Stopped: %1 %2").arg(found, time) : found + QLatin1Char(' ') + time;
        // A damaged file's games before the damage are listed; the damage is said once.
        if (summary.incomplete)
            status += QStringLiteral(" \u2014 ") + summary.error;
        setStatus(status);
        // Only a finished, usable list is given to listed_, with the stamp it was searched at; the
        // tree, duplicates, players and export work from it.
        listed_->setList(file_, searchedStamp_, model_->games());
    }
    // A column no game fills (Elo in a file without ratings) only takes room.
    for (int column = GameList::White; column < GameList::ColumnCount; ++column)
        table_->setColumnHidden(column,
                                model_->rowCount() > 0 && model_->games().columnEmpty(GameList::Column(column)));
    // A newly opened file's columns fit its values; later searches keep what the user set.
    if (sizeColumnsToFile_ && model_->rowCount() > 0) {
        // Cleared before sizing, so later searches of the same file keep the widths the user set.
        sizeColumnsToFile_ = false;
        sizeColumnsToList();
    }
    updateTree();
    emit searchFinished();
}

// For example, an available 1920 by 1040 gives a first size of 1824 by 988.
QSize ExplorerWindow::firstSize(const QSize& available)
{
    // A little of the screen left for the window's frame and what is behind it.
    return available * 0.95;
}

void ExplorerWindow::sizeColumnsToList()
{
    // Each column as wide as its widest value (a long one is cut, and whole in
    // its tooltip), and all of them within the list's width where they can be
    // made to: a list read sideways hides what the user looks for. The opening,
    // the site and the event give up their width first, the players' names last.
    std::vector<int> columns, wanted, ranks;
    for (int column = GameList::Number; column <= GamesModel::kOpeningColumn; ++column) {
        if (table_->isColumnHidden(column))
            continue;
        // The Opening column gets a fixed width because its values are not there yet when the list
        // is found.
        int width = kOpeningWidth;  // the openings are named later
        if (column != GamesModel::kOpeningColumn)
            width = std::min(model_->longestTexts(GameList::Column(column)).widthIn(*table_), kWidestColumn);
        columns.push_back(column);
        // Never narrower than the header's own text.
        wanted.push_back(std::max(width, headerWidth(*table_->horizontalHeader(), column)));
        ranks.push_back(column == GamesModel::kOpeningColumn                    ? 0
                        : column == GameList::Site                              ? 1
                        : column == GameList::Event                             ? 2
                        : column == GameList::White || column == GameList::Black ? 3
                                                                                : -1);
    }
    // Only a visible table is fitted to its viewport; otherwise each column gets the width it
    // wants.
    if (table_->isVisible()) {
        int room = table_->viewport()->width();
        // The rows just found need a scroll bar the view has not shown yet.
        QScrollBar* rows = table_->verticalScrollBar();
        if (!rows->isVisible() && table_->verticalHeader()->length() > table_->viewport()->height())
            room -= rows->sizeHint().width();
        wanted = widthsFitting(wanted, room, 12 * table_->fontMetrics().averageCharWidth(), ranks);
    }
    for (std::size_t i = 0; i < columns.size(); ++i)
        table_->setColumnWidth(columns[i], wanted[i]);
}

void ExplorerWindow::showRow(int row)
{
    // Set while the window moves the selection itself, so that move neither loads a game nor asks
    // about changes again.
    if (keepingRow_)
        return;
    if (!saving_->settle(tr("choosing another game"))) {
        // The game with its changes stays, and so does its row, once the
        // view has done with the click or key that chose another.
        QMetaObject::invokeMethod(
            this,
            [this] {
                keepingRow_ = true;
                table_->setCurrentIndex(rowShown());
                keepingRow_ = false;
            },
            Qt::QueuedConnection);
        return;
    }
    showGameAt(model_->games().record(std::size_t(row)));
}

// The row whose game starts at the shown record's offset, found by a linear pass; an invalid index
// when nothing is shown or the game is not in the list, such as a new game.
QModelIndex ExplorerWindow::rowShown() const
{
    if (!shownRecord_)
        return {};
    const GameList& games = model_->games();
    for (std::size_t row = 0; row < games.size(); ++row)
        if (games.place(row).offset == shownRecord_->offset)
            return model_->index(int(row), 0);
    return {};
}

void ExplorerWindow::updateTitle()
{
    const QString mark = pane_->modified() ? QStringLiteral("*") : QString();
    // For example, a modified games.pgn gives 'games.pgn* — ' followed by the application's name.
    setWindowTitle(file_.isEmpty() ? mark + baseTitle()
                                   : QFileInfo(file_).fileName() + mark + QStringLiteral(" \u2014 ") + baseTitle());
}

void ExplorerWindow::newGame()
{
    showNewGame(chess::newGame());
}

// Returns false when the user keeps the current game; callers then do nothing more.
bool ExplorerWindow::showNewGame(chess::Game game)
{
    if (!saving_->settle(tr("starting another game")))
        return false;
    // A load still running would otherwise replace the new game when it lands.
    loading_.cancel();
    shownRecord_.reset();
    keepingRow_ = true;
    table_->setCurrentIndex({});  // choosing a listed game again shows it
    keepingRow_ = false;
    saving_->setOrigin({});
    pane_->newGame(std::move(game));
    pane_->moveList()->setFocus();
    emit gameShown();
    return true;
}

// Offers a game whose changes were not saved at the last quit, if recovery_ holds one.
void ExplorerWindow::offerRecovery()
{
    const std::optional<RecoveryEntry> entry = recovery_->offer();
    if (!entry)
        return;
    chess::Game game = chess::readGame(entry->pgn);
    // A file changed since may hold other games where the game stood: the game comes back as a new one.
    if (!RecoveryWiring::fitsItsFile(*entry)) {
        // The recovered game goes in as a change on top of a new game from its first position, so
        // Undo leaves the starting position.
        if (showNewGame(chess::newGame(game.nodes.front().position)))
            showRecovered(std::move(game));
        return;
    }
    // Its file is opened, the game read from it, then changed as it was (showLoaded).
    const QString source = QFileInfo(entry->source).absoluteFilePath();
    // The file is opened again when it is another file or its listed version differs from the
    // entry's; runSearch sets searchedStamp_ at once, so the load below uses the new stamp.
    if (source != file_ || searchedStamp_ != entry->stamp)
        openSettled(source);
    pgn_scan::GameRecord record;
    // showGameAt only uses the offset and length of the record.
    record.offset = entry->place->offset;
    record.length = entry->place->length;
    showGameAt(record);
    // Set after showGameAt, which clears restoring_; showLoaded then applies it to this load only.
    restoring_ = std::move(game);
}

void ExplorerWindow::showRecovered(chess::Game game)
{
    // The whole recovered game replaces the shown one as a single edit, so one Undo gives back the
    // game as its file has it.
    pane_->edit([&](GameEditor& editor, int) {
        return editor.change(0, [&](chess::Game& shown) {
            shown = std::move(game);
            return 0;
        });
    });
    setStatus(tr("The changes not saved are back: Save keeps them, Undo shows the game without them."));
}

void ExplorerWindow::saveGame()
{
    saving_->save();
}

void ExplorerWindow::saveGameAs()
{
    saving_->saveAs();
}

void ExplorerWindow::appendGameToFile()
{
    saving_->appendToFile();
}

// After a save that rewrote the game inside its own file, bookmarks past it shift by saved.shift,
// and the list is brought up to the file's new state.
void ExplorerWindow::gameSavedInPlace(const SavedGame& saved, const GameOrigin& before)
{
    const QString path = before.file;
    bookmarks_->followRewrite(path, before.place.offset, saved.shift, Bookmark::fingerprintOf(saved.record));
    // The list follows when it is the one of the file as it was: the games
    // after the one saved move, and it shows its new tags.
    if (path != file_ || before.stamp != searchedStamp_)
        return;
    // Offsets the running search finds would belong to the old file, so it is started again
    // instead.
    if (search_.running())
        return search();  // the search still reads the file as it was
    searchedStamp_ = saved.origin.stamp;
    // Shifts the offsets of the games after the saved one and returns the saved game's found
    // index, or a negative value when it is not listed.
    const std::ptrdiff_t found = model_->rewritten(saved.record, saved.shift);
    if (found >= 0)
        listed_->gameRewritten(searchedStamp_, model_->games(), std::size_t(found),
                               positions::openingOf(pane_->game()));
    // The shown record follows, so rowShown and bookmarks still find the game.
    if (shownRecord_ && shownRecord_->offset == before.place.offset)
        shownRecord_ = saved.record;
}

void ExplorerWindow::showGameAt(const pgn_scan::GameRecord& record)
{
    shownRecord_ = record;
    restoring_.reset();
    // The job captures copies of the file, stamp, place and encoding, so later changes to the
    // window's state do not reach a load already running.
    loading_.start([file = file_, searched = searchedStamp_, place = GameList::Place{record.offset, record.length},
                    encoding = encoding_](JobRun<LoadedGame>& run) {
        run.report(loadGame(file, searched, place, encoding));
    });
}

void ExplorerWindow::showLoaded(LoadedGame loaded)
{
    // Taken and cleared at once, so a recovery applies to one load and no later one.
    std::optional<chess::Game> recovered = std::exchange(restoring_, std::nullopt);
    // When the game cannot be loaded from its file, the recovered changes still come back as a new
    // game, if showNewGame goes ahead.
    if (recovered && !loaded.error.isEmpty() && showNewGame(chess::newGame(recovered->nodes.front().position)))
        return showRecovered(std::move(*recovered));
    if (loaded.error.isEmpty()) {
        saving_->setOrigin({file_, loaded.place, loaded.stamp, std::move(loaded.bytes), loaded.compressed});
        if (recovered)  // the game as its file has it, as a listed row's
            shownRecord_ = recordOf(loaded.game, loaded.place.offset, loaded.place.length);
        pane_->showGame(std::move(loaded.game), loaded.unread);
        if (recovered)
            showRecovered(std::move(*recovered));
    } else {
        saving_->setOrigin({});
        pane_->showNothing(loaded.error);
    }
    // From a search by position, the game opens where it reaches the position.
    if (positionSought_ && pane_->hasGame()) {
        // Positions are compared by Polyglot key along the main line only; the first node that
        // reaches the sought position is shown, and variations are not searched.
        const std::uint64_t key = chess::polyglotKey(*positionSought_);
        for (const int node : pane_->game().mainLine())
            if (chess::polyglotKey(pane_->game().nodes[std::size_t(node)].position) == key) {
                pane_->goTo(node);
                break;
            }
    }
    emit gameShown();
}

void ExplorerWindow::setStatus(const QString& text)
{
    status_->setText(text);
}

QString ExplorerWindow::statusText() const
{
    return status_->text();
}

void ExplorerWindow::setProgress(qint64 done, qint64 total)
{
    // done 3 of total 8 gives 375 of 1000; a total of 0 gives 0. The product is taken in 64 bits.
    progress_->setValue(total > 0 ? int(done * 1000 / total) : 0);
    progress_->show();
}

void ExplorerWindow::copyFen()
{
    QApplication::clipboard()->setText(QString::fromStdString(pane_->currentPosition().fen()));
}

void ExplorerWindow::forgetList()
{
    // The progress bar hides only when a duplicate search is showing it.
    if (listed_->findingRepeats())
        progress_->hide();
    listed_->clear();
    // A list forgotten drops an export that was waiting for its duplicates.
    exportAfterRepeats_ = false;
    if (repeatsDialog_)
        repeatsDialog_->hide();
}

RepeatsDialog* ExplorerWindow::findDuplicates()
{
    // The dialog and its connections are made once and reused.
    if (!repeatsDialog_) {
        repeatsDialog_ = new RepeatsDialog(this);
        connect(repeatsDialog_, &RepeatsDialog::gameChosen, this, [this](std::size_t found) {
            // A negative row means the chosen game is not in the list as it stands.
            const std::ptrdiff_t row = model_->games().rowOfFound(found);
            if (row >= 0)
                table_->selectRow(int(row));
        });
        connect(repeatsDialog_, &RepeatsDialog::exportWithoutRepeats, this, [this] { exportFoundGames(true); });
    }
    // Refused while no file is open, a search runs or no finished list exists; the dialog is still
    // returned to the caller.
    if (file_.isEmpty() || search_.running() || !listed_->snapshot()) {
        setStatus(file_.isEmpty() ? tr("Open a file first: File \u2192 Open (Ctrl+O).")
                                  : tr("Duplicates are looked for once the search has ended."));
        return repeatsDialog_;
    }
    // Known repeats are shown at once; a search already running is left to end in repeatsEnded;
    // otherwise one is started.
    if (listed_->repeats()) {
        repeatsDialog_->setRepeats(model_->games(), *listed_->repeats());
    } else if (!listed_->findingRepeats()) {
        repeatsDialog_->showSearching();
        setProgress(0, 1);
        setStatus(tr("Looking for games that repeat one another\u2026"));
        listed_->findRepeats(model_->games());
    }
    repeatsDialog_->show();
    repeatsDialog_->raise();
    return repeatsDialog_;
}

void ExplorerWindow::repeatsEnded()
{
    progress_->hide();
    const std::optional<Repeats>& repeats = listed_->repeats();
    // No repeats after the search means it failed; the reason is the file having changed since it
    // was listed, or a failed read.
    if (!repeats) {
        const QString why = FileStamp::of(file_) != searchedStamp_
                                ? changedSinceSearched(file_)
                                : tr("The file could not be read again to compare the games.");
        if (repeatsDialog_)
            repeatsDialog_->showFailure(why);
        return setStatus(why);
    }
    const QLocale locale;
    // For example, '5 games repeat an earlier one, in 3 groups'.
    setStatus(repeats->groups == 0 ? tr("No game listed repeats another")
                                   : tr("%1 games repeat an earlier one, in %2 groups")
                                         .arg(locale.toString(qulonglong(repeats->repeats)),
                                              locale.toString(qulonglong(repeats->groups))));
    if (repeatsDialog_)
        repeatsDialog_->setRepeats(model_->games(), *repeats);
    emit duplicatesFound();
    // An export waiting for the duplicates runs now; the flag is cleared first, and repeats now
    // exist, so it does not wait again.
    if (std::exchange(exportAfterRepeats_, false))
        exportFoundGames(true);
}

void ExplorerWindow::setAnalysing(bool on)
{
    if (menus_->analyse()->isChecked() != on)
        return menus_->analyse()->setChecked(on);  // comes back here through the action
    analysis_->setVisible(on);
    pane_->evalBar()->setVisible(on);
    // The bar is cleared so it does not show a score from another position.
    pane_->evalBar()->setScore(std::nullopt);
    // The engine is given the board's position before it is made active.
    if (on)
        analysis_->follow(pane_->currentPosition());
    analysis_->setActive(on);
}

void ExplorerWindow::annotateGame()
{
    annotate_->annotate();
}

bool ExplorerWindow::annotating() const
{
    return annotate_->running();
}

void ExplorerWindow::listGamesOf(const players::Player& player)
{
    // Exactly the row's games: those of the list in any of its spellings. The
    // search fields stay as the user left them; a search lists the file anew.
    search_.stop();
    // Every spelling of the chosen player; a game is kept when either side's name is one of them.
    std::set<std::string, std::less<>> spellings;
    for (const auto& [spelling, games] : player.spellings)
        spellings.insert(spelling);
    const GameList& list = model_->games();
    std::vector<pgn_scan::GameRecord> games;
    for (std::size_t found = 0; found < list.size(); ++found) {
        if (spellings.count(list.textOfId(list.idOf(found, GameList::White))) ||
            spellings.count(list.textOfId(list.idOf(found, GameList::Black))))
            games.push_back(list.record(std::size_t(list.rowOfFound(found))));
    }
    model_->clear();
    model_->append(games);
    model_->resort();
    // Listed with the same stamp, since the file is the same; the tree and duplicates then work on
    // this shorter list.
    listed_->setList(file_, searchedStamp_, model_->games());
    const QLocale locale;
    setStatus(tr("%1 games of %2 from the list").arg(locale.toString(qulonglong(games.size())),
                                                     QString::fromStdString(player.name)));
    updateTree();
    emit searchFinished();
}

PlayersDialog* ExplorerWindow::showPlayers()
{
    if (!players_) {
        players_ = new PlayersDialog(this);
        connect(players_, &PlayersDialog::playerChosen, this, &ExplorerWindow::listGamesOf);
    }
    if (search_.running())
        setStatus(tr("The players show the games listed when the search ends."));
    // The list of players is rebuilt on each call; a player's card is computed only when asked
    // for, with each game's opening from the model.
    players_->setPlayers(
        playersOfList(model_->games()), [this](const std::vector<players::Player>& all, const players::Player& player) {
            return playerCardOfList(model_->games(), all, player,
                                    [this](std::size_t found) { return model_->openingOfFound(found); });
        });
    players_->show();
    players_->raise();
    return players_;
}

void ExplorerWindow::copyTree()
{
    QApplication::clipboard()->setText(tree_->text());
}

void ExplorerWindow::setTreeShown(bool on)
{
    tree_->setVisible(on);
    // The tree is redrawn on showing, since updateTree skips it while hidden.
    if (on)  // shown from the keyboard, it takes the keys: Up, Down, Enter to play
        tree_->table()->setFocus();
    updateTree();
}

void ExplorerWindow::updateTree()
{
    // This update covers any redraw the timer was waiting to do.
    treeDue_.stop();
    if (!tree_->isVisibleTo(this))
        return;
    if (file_.isEmpty() || search_.running() || !listed_->snapshot())
        return tree_->showNothing(file_.isEmpty() ? tr("Open a file: the moves played from the board's position "
                                                       "in its games show here.")
                                                  : tr("The tree follows when the search ends."));
    // The tree is given the finished list, the board's position, the first moves from listed_, and
    // whether the index fits the stamp that list was searched at.
    tree_->showTree(listed_->snapshot(), pane_->currentPosition(), listed_->firstMovesForTree(),
                    index_->usable(file_, listed_->snapshot()->searched));
}

void ExplorerWindow::copyPgn()
{
    // Nothing is copied when there is neither a game nor moves.
    if (pane_->hasGameOrMoves())
        QApplication::clipboard()->setText(QString::fromStdString(chess::writeGame(pane_->game())));
}

void ExplorerWindow::exportFoundGames(bool withoutRepeats)
{
    if (model_->rowCount() == 0)
        return prompts_.error(tr("There are no games in the list to export."));
    if (search_.running())
        return prompts_.error(tr("The search is still running; export once it has ended."));
    if (listed_->exporting())
        return prompts_.error(tr("The games found are still being written."));
    // The duplicates are found first; repeatsEnded calls back here once they are known.
    if (withoutRepeats && !listed_->repeats()) {
        // Found first, then written.
        exportAfterRepeats_ = true;
        findDuplicates();
        return;
    }
    const QString target = prompts_.fileToSave(settings_.value(QStringLiteral("lastFolder")).toString());
    if (target.isEmpty())
        return;
    // The same file under another name (a link) counts as the same.
    const QFileInfo targetInfo(target);
    // canonicalFilePath is only compared when the target exists, since Qt gives an empty path for
    // a file that does not.
    if (targetInfo.absoluteFilePath() == file_ ||
        (targetInfo.exists() && targetInfo.canonicalFilePath() == QFileInfo(file_).canonicalFilePath()))
        return prompts_.error(tr("Choose another file than the one the games come from."));
    const std::size_t listed = model_->games().size();
    const std::size_t written = listed_->exportGames(model_->games(), withoutRepeats, target);
    const QString count = QLocale().toString(qulonglong(written));
    setStatus(tr("Writing %1 games to %2\u2026").arg(count, target));
    // Prepared now and shown when the export ends; 120 listed and 100 written gives '20 repeats
    // left out'.
    exportSummary_ = withoutRepeats ? tr("%1 games written to %2, %3 repeats left out")
                                          .arg(count, target, QLocale().toString(qulonglong(listed - written)))
                                    : tr("%1 games written to %2").arg(count, target);
}

void ExplorerWindow::bookmarkGame()
{
    // A new game has no record in the file, so only a game loaded from the list can be bookmarked.
    if (!pane_->hasGame() || !shownRecord_)
        return prompts_.error(tr("Choose a game first; then Ctrl+D keeps it among the bookmarks."));
    bookmarks_->add(file_, *shownRecord_);
}

void ExplorerWindow::openBookmark(const Bookmark& bookmark)
{
    bookmarks_->open(bookmark);
}

const QList<Bookmark>& ExplorerWindow::bookmarks() const
{
    return bookmarks_->bookmarks();
}

void ExplorerWindow::showLocated(const Bookmark& bookmark, const pgn_scan::GameRecord& game)
{
    // settle first: changing file or game must not drop unsaved changes.
    if (!saving_->settle(tr("going to the bookmark")))
        return;
    // Offsets found before the file changed are no longer to be trusted: list its games again.
    if (file_ != bookmark.file)
        openSettled(bookmark.file);
    else if (FileStamp::of(file_) != searchedStamp_)
        search();
    setStatus(tr("Bookmark \u201c%1\u201d").arg(bookmark.name));
    // Loaded with the stamp runSearch has just set, when a search was started above.
    showGameAt(game);
}

void ExplorerWindow::closeEvent(QCloseEvent* event)
{
    // Closing is refused while the user keeps unsaved changes.
    if (!saving_->settle(tr("quitting"))) {
        event->ignore();
        return;
    }
    recovery_->clear();  // saved or given up: nothing for the next start to offer
    // Nothing of ours, and no engine, outlives the window: the engines stop
    // or are killed within a second whatever they do.
    search_.stop();
    index_->stop();
    bookmarks_->stopLooking();
    annotate_->cancel();
    analysis_->endEngine();
    // The same keys restoreSettings reads.
    settings_.setValue(QStringLiteral("window/geometry"), saveGeometry());
    settings_.setValue(QStringLiteral("window/split"), split_->saveState());
    settings_.setValue(QStringLiteral("window/game"), pane_->saveLayout());
    settings_.setValue(QStringLiteral("window/columns"), table_->horizontalHeader()->saveState());
    settings_.setValue(QStringLiteral("window/gameAndTree"), gameSplit_->saveState());
    settings_.setValue(QStringLiteral("window/treeAndAnalysis"), sideSplit_->saveState());
    settings_.setValue(QStringLiteral("window/tree"), menus_->treeShown()->isChecked());
    searchBar_->fields().save(settings_);
    // The label tells the user what was being written if the settings cannot be stored.
    syncSettings(settings_, prompts_, tr("The window's layout, the search fields and the recent files"));
    QMainWindow::closeEvent(event);
}

namespace {

// The local file a drag brings, or nothing.
QString droppedFile(const QMimeData* data)
{
    const QList<QUrl> urls = data->urls();
    // Only the first URL counts, and only when it is a local file.
    return !urls.isEmpty() && urls.first().isLocalFile() ? urls.first().toLocalFile() : QString();
}

}  // namespace

void ExplorerWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Drags bring no file accepted unless they carry a local file.
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void ExplorerWindow::dropEvent(QDropEvent* event)
{
    const QString file = droppedFile(event->mimeData());
    if (file.isEmpty())
        return;
    event->acceptProposedAction();
    // Goes through openFile, so unsaved changes are dealt with before the file is opened.
    openFile(file);
}
