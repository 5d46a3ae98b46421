/*
 * The main window of a PGN game explorer: a search bar and the table of found games above, and the
 * chosen game's board beside an opening tree and an optional engine pane. Opening a file runs a
 * search whose found games stream into the model; when it finishes, searchDone keeps a shared
 * snapshot of the listed places, which the opening namer, the tree, the duplicate finder and
 * export read. Choosing a row loads that game on a background future, and the result is dropped if
 * another game was chosen meanwhile. Slow work runs through QFutureWatchers whose finished
 * handlers report in the status bar. forgetList must cancel and wait for the workers that read the
 * list before the model is cleared.
 */
#include "programs/explorer/ExplorerWindow.h"

#include "lib/chess/GameWriter.h"
#include "lib/chess/PolyglotKey.h"
#include "lib/chess/San.h"
#include "lib/engine/GameEvaluation.h"
#include "programs/explorer/AnalysisPane.h"
#include "programs/explorer/EngineSettings.h"
#include "programs/explorer/EvalBar.h"
#include "programs/explorer/GameExport.h"
#include "programs/explorer/GamePane.h"
#include "programs/explorer/GamesModel.h"
#include "programs/explorer/MoveListView.h"
#include "programs/explorer/PlayersDialog.h"
#include "programs/explorer/PlayersOfList.h"
#include "programs/explorer/Prompts.h"
#include "programs/explorer/RepeatsDialog.h"
#include "programs/explorer/SearchBar.h"
#include "programs/explorer/TreePane.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {

// rememberRecent trims the list to this many paths, newest first.
constexpr int kRecentFiles = 8;
// The Play-Through Speed menu offers these in this order; a saved interval not among them leaves
// no choice checked.
constexpr int kAutoplaySpeeds[] = {500, 1000, 2000, 3000, 5000};  // milliseconds a move
// Only the sizing to contents in searchDone is capped by this; a user can still drag a column
// wider.
constexpr int kWidestColumn = 300;                                // the widest a column is made to fit its values

// openFile puts the file name in front of this, and a failed search puts it back alone.
QString baseTitle()
{
    return QCoreApplication::applicationName();
}

}  // namespace

// The order of the steps matters: connectSearch reaches the table's selection model, which
// setModel creates in setUpTable, and restoreSettings uses treeShown_ and the Recent and Bookmarks
// menus, which buildMenus creates.
ExplorerWindow::ExplorerWindow(QSettings& settings, Prompts& prompts)
    : settings_(settings), prompts_(prompts), searchBar_(new SearchBar(this)), model_(new GamesModel(this)),
      table_(new QTableView(this)), pane_(new GamePane(this)), tree_(new TreePane(this)),
      split_(new QSplitter(Qt::Vertical, this)), gameSplit_(new QSplitter(Qt::Horizontal, this)),
      status_(new QLabel(this)), progress_(new QProgressBar(this)), analysis_(new AnalysisPane(this)),
      sideSplit_(new QSplitter(Qt::Vertical, this))
{
    setWindowTitle(baseTitle());
    setAcceptDrops(true);
    // With one thread in each pool, duplicate finding, export and bookmark locating run one after
    // another, while opening naming has a pool of its own and never waits behind them.
    longWork_.setMaxThreadCount(1);
    openingWork_.setMaxThreadCount(1);
    setUpTable();
    layOut();
    buildMenus();
    connectSearch();
    connectBackgroundWork();
    restoreSettings();
    setStatus(tr("Open a PGN file: File \u2192 Open (Ctrl+O), or drop one here."));
}

void ExplorerWindow::setUpTable()
{
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    // An indicator of -1 sorts no column, so enabling sorting does not reorder the rows as they
    // arrive; they stay in the order they were found until a header is clicked.
    table_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);  // found order until a header is clicked
    table_->setSortingEnabled(true);
    table_->setAlternatingRowColors(true);
    // The chosen game stays marked while the user is busy with its moves.
    QPalette palette = table_->palette();
    // Qt dims the highlight of a view without focus; this keeps a lighter form of the active
    // colour instead, with readable text.
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight).lighter(160));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Active, QPalette::Text));
    table_->setPalette(palette);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    // Rows are one font line tall plus a little padding, whatever the style's default.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->horizontalHeader()->setStretchLastSection(true);
    // Default widths, indexed by column up to the opening column; restoreSettings later replaces
    // them with the saved header state when there is one.
    const int widths[GamesModel::OpeningColumn + 1] = {60, 170, 50, 170, 50, 60, 90, 200, 140, 50, 50, 260};
    for (int column = 0; column <= GamesModel::OpeningColumn; ++column)
        table_->setColumnWidth(column, widths[column]);
}

void ExplorerWindow::layOut()
{
    // The search bar and the table share the top pane without margins, so the bar sits flush on
    // the list.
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
    // The engine pane starts hidden; setAnalysing shows it, and the tree takes the whole side
    // until then.
    sideSplit_->setSizes({300, 300});
    analysis_->hide();
    gameSplit_->addWidget(sideSplit_);
    // On a resize the board pane gets three parts of the extra width for each one the side pane
    // gets.
    gameSplit_->setStretchFactor(0, 3);
    gameSplit_->setStretchFactor(1, 1);
    gameSplit_->setSizes({620, 380});
    split_->addWidget(top);
    split_->addWidget(gameSplit_);
    // Starting sizes only; restoreSettings replaces them with the saved splitter states.
    split_->setSizes({360, 540});
    setCentralWidget(split_);

    progress_->setMaximumWidth(200);
    // Progress is shown in thousandths, so each handler scales done/total to 0..1000: 3 of 12
    // gives 250.
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);
    progress_->hide();
    statusBar()->addWidget(status_, 1);
    statusBar()->addPermanentWidget(progress_);
}

void ExplorerWindow::connectSearch()
{
    connect(searchBar_, &SearchBar::searchRequested, this, &ExplorerWindow::search);
    // Stopping goes straight to the search object; its finished signal still arrives and runs
    // searchDone.
    connect(searchBar_, &SearchBar::stopRequested, &search_, &GameSearch::stop);
    // Down in a search field moves to the list, keeping the current row if there is one and
    // selecting the first row otherwise; an empty list only takes the focus.
    connect(searchBar_, &SearchBar::leaveDown, this, [this] {
        if (model_->rowCount() > 0)
            table_->selectRow(table_->currentIndex().isValid() ? table_->currentIndex().row() : 0);
        table_->setFocus();
    });
    // Batches arrive while the search runs, so the list and the count grow before the search ends.
    connect(&search_, &GameSearch::found, this, [this](const std::vector<pgn_scan::GameRecord>& games) {
        model_->append(games);
        setStatus(tr("Searching\u2026 %1 games found").arg(QLocale().toString(qulonglong(model_->rowCount()))));
    });
    connect(&search_, &GameSearch::progress, this,
            [this](quint64 done, quint64 total) { progress_->setValue(total ? int(done * 1000 / total) : 0); });
    connect(&search_, &GameSearch::finished, this, &ExplorerWindow::searchDone);
    // Every change of current row loads a game, so moving through the list with the arrow keys
    // shows each game in turn.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    showRow(current.row());
            });
    // Enter or a double click in the list moves the keys to the move list.
    connect(table_, &QTableView::activated, this, [this] { pane_->moveList()->setFocus(); });

    // Each shown position restarts a 25 ms single-shot timer, so stepping quickly through a game
    // (a held arrow key) rebuilds the tree once, after the steps stop.
    treeDue_.setSingleShot(true);
    treeDue_.setInterval(25);
    connect(&treeDue_, &QTimer::timeout, this, &ExplorerWindow::updateTree);
    connect(pane_, &GamePane::positionShown, &treeDue_, qOverload<>(&QTimer::start));
    // The engine follows the board wherever it goes.
    connect(pane_, &GamePane::positionShown, this, [this] {
        if (analysis_->active())
            analysis_->follow(pane_->currentPosition());
    });
    connect(analysis_, &AnalysisPane::scoreChanged, this,
            [this](const std::optional<engine::Score>& white) { pane_->evalBar()->setScore(white); });
    connect(analysis_, &AnalysisPane::lineChosen, pane_, &GamePane::playLine);
    // The chosen options are written to the settings before the pane gets them, so a failed save
    // is reported but the engine still uses them.
    connect(analysis_, &AnalysisPane::settingsWanted, this, [this] {
        EngineSettingsDialog dialog(analysis_->options(), this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        saveEngineOptions(settings_, dialog.options());
        saveSettings(tr("The engine chosen"));
        analysis_->setOptions(dialog.options());
    });

    // The tree hands over SAN, which is parsed against the board's current position; a SAN that
    // does not parse there plays nothing.
    connect(tree_, &TreePane::moveChosen, this, [this](const QString& san) {
        if (const auto move = chess::parseSan(pane_->currentPosition(), san.toStdString()))
            pane_->playMove(*move);
    });
}

void ExplorerWindow::connectBackgroundWork()
{
    // takeResult moves the loaded game out of the future instead of copying it.
    connect(&loading_, &QFutureWatcher<LoadedGame>::finished, this, [this] {
        LoadedGame loaded = loading_.future().takeResult();
        // shownRecord_ changes with every choice and is cleared by openFile, so a load that
        // finishes after another game was chosen, or after a new file was opened, is dropped by
        // its offset.
        if (!shownRecord_ || loaded.place.offset != shownRecord_->offset)
            return;  // another game was chosen meanwhile
        // The count of games put on the pane; annotateGame notes it so that evaluations can be
        // matched to the game they were made for.
        ++gamesShown_;
        if (loaded.error.isEmpty())
            pane_->showGame(std::move(loaded.game), loaded.unread);
        else
            pane_->showNothing(loaded.error);
        // From a search by position, the game opens where it reaches the position.
        if (positionSought_ && pane_->hasGame()) {
            // The main line is walked from its start and compared by Polyglot key, so the game
            // opens at the first time it reaches the position; if no position matches, the board
            // stays where showGame put it.
            const std::uint64_t key = chess::polyglotKey(*positionSought_);
            for (const int node : pane_->game().mainLine())
                if (chess::polyglotKey(pane_->game().nodes[std::size_t(node)].position) == key) {
                    pane_->goTo(node);
                    break;
                }
        }
        emit gameShown();
    });
    // Naming delivers its results in batches, each with a starting place and its names, and the
    // model takes each batch as it comes.
    connect(&namingOpenings_, &QFutureWatcher<OpeningBatch>::resultReadyAt, this, [this](int index) {
        const OpeningBatch batch = namingOpenings_.resultAt(index);
        model_->setOpenings(batch.first, batch.names);
    });
    connect(&findingRepeats_, &QFutureWatcher<Repeats>::progressValueChanged, this, [this](int done) {
        const int total = findingRepeats_.progressMaximum();
        progress_->setValue(total ? int(qint64(done) * 1000 / total) : 0);
    });
    connect(&findingRepeats_, &QFutureWatcher<Repeats>::finished, this, [this] {
        progress_->hide();
        // A cancel comes from forgetList or the destructor and is silent; finishing with no result
        // and no cancel means the worker could not reread the file.
        if (findingRepeats_.isCanceled() || findingRepeats_.future().resultCount() == 0) {
            if (!findingRepeats_.isCanceled())
                setStatus(tr("The file could not be read again to compare the games."));
            return;
        }
        repeats_ = findingRepeats_.result();
        const QLocale locale;
        setStatus(repeats_->groups == 0 ? tr("No game listed repeats another")
                                        : tr("%1 games repeat an earlier one, in %2 groups")
                                              .arg(locale.toString(qulonglong(repeats_->repeats)),
                                                   locale.toString(qulonglong(repeats_->groups))));
        // The dialog is only updated if it exists; findDuplicates fills it when it is opened
        // later.
        if (repeatsDialog_)
            repeatsDialog_->setRepeats(model_->games(), *repeats_);
        emit duplicatesFound();
        // std::exchange clears the flag and returns its old value; exportFoundGames(true) sets it
        // when the repeats were not known yet, so the export resumes here once they are found.
        if (std::exchange(exportAfterRepeats_, false))
            exportFoundGames(true);
    });
    connect(&annotating_, &QFutureWatcher<Annotated>::progressValueChanged, this, [this](int done) {
        const int total = annotating_.progressMaximum();
        progress_->setValue(total ? int(qint64(done) * 1000 / total) : 0);
    });
    connect(&annotating_, &QFutureWatcher<Annotated>::finished, this, [this] {
        progress_->hide();
        if (annotating_.isCanceled() || annotating_.future().resultCount() == 0)
            return;
        const Annotated annotated = annotating_.result();
        if (!annotated.error.isEmpty()) {
            setStatus(annotated.error);
            prompts_.error(annotated.error);
        } else if (annotatedGame_ != gamesShown_) {
            setStatus(tr("The game annotated is no longer shown; choose it and annotate it again."));
        } else {
            pane_->annotate(annotated.evaluations);
            // Marks are derived from the same evaluations the pane just got, and are then counted
            // by kind for the status line.
            const std::vector<int> marks = engine::marksOf(pane_->game(), annotated.evaluations);
            const auto count = [&](int mark) { return int(std::count(marks.begin(), marks.end(), mark)); };
            setStatus(tr("Annotated: %1 blunders, %2 mistakes, %3 inaccuracies; Ctrl+Shift+C copies the game with them")
                          .arg(count(engine::kBlunder))
                          .arg(count(engine::kMistake))
                          .arg(count(engine::kInaccuracy)));
        }
        emit annotationFinished();
    });
    connect(&exporting_, &QFutureWatcher<QString>::finished, this, [this] {
        // The export worker returns an error text, empty on success; the success text was composed
        // in exportFoundGames before the work began.
        const QString error = exporting_.result();
        if (!error.isEmpty()) {
            setStatus(error);
            prompts_.error(error);
        } else {
            setStatus(exportSummary_);
        }
        emit exportFinished();
    });
    connect(&locating_, &QFutureWatcher<LocatedGame>::finished, this, [this] {
        // stopLocating_ is set by closeEvent, the destructor and openBookmark before it waits, so
        // a result coming in after any of these is ignored.
        if (stopLocating_)
            return;  // the window is closing, or another bookmark is sought
        const LocatedGame located = locating_.result();
        if (!located.error.isEmpty()) {
            setStatus(located.error);
            return prompts_.error(located.error);
        }
        if (!located.game) {
            const QString gone = tr("The game \u201c%1\u201d is no longer in %2.").arg(sought_.name, sought_.file);
            setStatus(gone);
            return prompts_.error(gone);
        }
        // Offsets found before the file changed are no longer to be trusted: list its games again.
        if (file_ != sought_.file)
            openFile(sought_.file);
        else if (FileStamp::of(file_) != searchedStamp_)
            search();
        setStatus(tr("Bookmark \u201c%1\u201d").arg(sought_.name));
        showGameAt(*located.game);
    });
}

void ExplorerWindow::restoreSettings()
{
    // The first time: roomy, but never larger than the screen (1024 x 768 too).
    if (!restoreGeometry(settings_.value(QStringLiteral("window/geometry")).toByteArray()))
        resize(QSize(1200, 900).boundedTo(screen()->availableGeometry().size() * 0.95));
    split_->restoreState(settings_.value(QStringLiteral("window/split")).toByteArray());
    pane_->restoreLayout(settings_.value(QStringLiteral("window/game")).toByteArray());
    table_->horizontalHeader()->restoreState(settings_.value(QStringLiteral("window/columns")).toByteArray());
    gameSplit_->restoreState(settings_.value(QStringLiteral("window/gameAndTree")).toByteArray());
    sideSplit_->restoreState(settings_.value(QStringLiteral("window/treeAndAnalysis")).toByteArray());
    // buildMenus checked the action already, so only a saved false emits toggled, and that hides
    // the tree.
    treeShown_->setChecked(settings_.value(QStringLiteral("window/tree"), true).toBool());
    searchBar_->setFields(SearchFields::load(settings_));
    bookmarks_ = loadBookmarks(settings_);
    analysis_->setOptions(loadEngineOptions(settings_));
    rebuildRecentMenu();
    rebuildBookmarksMenu();
}

ExplorerWindow::~ExplorerWindow()
{
    // Work still running reads the file or writes a new one: let it end first.
    stopLocating_ = true;
    namingOpenings_.cancel();
    findingRepeats_.cancel();
    annotating_.cancel();
    // Loading and export cannot be cancelled and run to their end; every running worker is waited
    // for, since duplicate finding holds the model's games and locating holds stopLocating_ by
    // reference.
    for (QFutureWatcherBase* work : std::initializer_list<QFutureWatcherBase*>{
             &loading_, &locating_, &exporting_, &namingOpenings_, &findingRepeats_, &annotating_})
        if (work->isRunning())
            work->waitForFinished();
}

void ExplorerWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    // The dialog starts in lastFolder, which rememberRecent sets after each successful search.
    file->addAction(tr("&Open\u2026"), QKeySequence::Open, this, [this] {
        const QString folder = settings_.value(QStringLiteral("lastFolder")).toString();
        const QString chosen = prompts_.fileToOpen(folder);
        if (!chosen.isEmpty())
            openFile(chosen);
    });
    // Filled by rebuildRecentMenu, and again after each file opened.
    recentMenu_ = file->addMenu(tr("Open &Recent"));
    file->addSeparator();
    file->addAction(tr("&Export Found Games\u2026"), QKeySequence(Qt::CTRL | Qt::Key_E), this,
                    [this] { exportFoundGames(); });
    file->addSeparator();
    // Without repeats, the repeats are first found if they are not known yet; see
    // exportFoundGames.
    file->addAction(tr("Export Found Games &Without Repeats\u2026"), this, [this] { exportFoundGames(true); });
    file->addAction(tr("&Quit"), QKeySequence::Quit, this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->addAction(tr("Copy &FEN"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), this, &ExplorerWindow::copyFen);
    edit->addAction(tr("Copy &PGN"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), this, &ExplorerWindow::copyPgn);
    edit->addAction(tr("Copy &Tree"), this, &ExplorerWindow::copyTree);

    QMenu* search = menuBar()->addMenu(tr("Se&arch"));
    search->addAction(tr("&Find Games"), this, &ExplorerWindow::search);
    search->addAction(tr("Find Games with This &Position"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), this,
                      &ExplorerWindow::findGamesWithPosition);
    search->addAction(tr("P&layers\u2026"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L), this,
                      &ExplorerWindow::showPlayers);
    search->addAction(tr("Find &Duplicates\u2026"), this, &ExplorerWindow::findDuplicates);
    // Escape stops a search from anywhere in the window, as the action keeps the default window
    // context.
    search->addAction(tr("&Stop"), QKeySequence(Qt::Key_Escape), &search_, &GameSearch::stop);

    QMenu* view = menuBar()->addMenu(tr("&View"));
    // Checked by default; restoreSettings then applies the saved choice.
    treeShown_ = view->addAction(tr("Opening &Tree"), QKeySequence(Qt::CTRL | Qt::Key_T));
    treeShown_->setCheckable(true);
    treeShown_->setChecked(true);
    // updateTree returns at once for a hidden tree, so hiding it costs nothing and showing it
    // rebuilds it for the current position.
    connect(treeShown_, &QAction::toggled, this, [this](bool on) {
        tree_->setVisible(on);
        if (on)  // shown from the keyboard, it takes the keys: Up, Down, Enter to play
            tree_->table()->setFocus();
        updateTree();
    });

    // Keys without a modifier work in the list and the game only, never taking
    // a key from a search field, a check box or a button.
    const auto inListAndGame = [this](QAction* action) {
        // With this context the key works only while the focus is inside a widget the action was
        // added to, so it is added to both the list and the game pane.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        table_->addAction(action);
        pane_->addAction(action);
        return action;
    };
    QMenu* game = menuBar()->addMenu(tr("&Game"));
    inListAndGame(game->addAction(tr("&First Move"), QKeySequence(Qt::Key_Home), pane_, &GamePane::toStart));
    // setShortcuts replaces the single key given above with both Left and Backspace.
    inListAndGame(game->addAction(tr("&Back"), QKeySequence(Qt::Key_Left), pane_, &GamePane::back))
        ->setShortcuts({QKeySequence(Qt::Key_Left), QKeySequence(Qt::Key_Backspace)});
    inListAndGame(game->addAction(tr("F&orward"), QKeySequence(Qt::Key_Right), pane_, &GamePane::forward));
    inListAndGame(game->addAction(tr("&Last Move"), QKeySequence(Qt::Key_End), pane_, &GamePane::toEnd));
    game->addSeparator();
    // Space toggles play-through; the pane reports back when it stops on its own, and setChecked
    // with an unchanged state emits no toggled, so the two connections do not loop.
    QAction* autoplay = inListAndGame(game->addAction(tr("&Play Through"), QKeySequence(Qt::Key_Space)));
    autoplay->setCheckable(true);
    connect(autoplay, &QAction::toggled, pane_, &GamePane::setAutoplay);
    connect(pane_, &GamePane::autoplayChanged, autoplay, &QAction::setChecked);
    QMenu* speed = game->addMenu(tr("Play-Through &Speed"));
    auto* speeds = new QActionGroup(speed);
    // The saved interval, 1000 ms by default, checks the matching speed and is given to the pane
    // below.
    const int chosenSpeed = settings_.value(QStringLiteral("autoplayMs"), 1000).toInt();
    for (int ms : kAutoplaySpeeds) {
        // The label is in seconds in the user's locale: 500 gives "0.5 s a move".
        QAction* choice = speed->addAction(tr("%1 s a move").arg(QLocale().toString(ms / 1000.0)));
        choice->setCheckable(true);
        choice->setChecked(ms == chosenSpeed);
        speeds->addAction(choice);
        connect(choice, &QAction::triggered, this, [this, ms] {
            pane_->setAutoplayInterval(ms);
            settings_.setValue(QStringLiteral("autoplayMs"), ms);
        });
    }
    pane_->setAutoplayInterval(chosenSpeed);
    game->addSeparator();
    inListAndGame(game->addAction(tr("F&lip Board"), QKeySequence(Qt::Key_F), pane_, &GamePane::flip));
    game->addSeparator();
    analyse_ = game->addAction(tr("&Analyse"), QKeySequence(Qt::Key_F2));
    analyse_->setCheckable(true);
    connect(analyse_, &QAction::toggled, this, &ExplorerWindow::setAnalysing);
    game->addAction(tr("A&nnotate\u2026"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A), this,
                    &ExplorerWindow::annotateGame);
    // The menu item emits the pane's own settingsWanted signal, so it opens the same dialog as the
    // engine pane's button, handled in connectSearch.
    game->addAction(tr("&Engine\u2026"), analysis_, &AnalysisPane::settingsWanted);

    // Filled by rebuildBookmarksMenu, which restoreSettings calls after loading the bookmarks.
    bookmarksMenu_ = menuBar()->addMenu(tr("Boo&kmarks"));

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->addAction(tr("&Keys"), this, [this] {
        // QT_TR_NOOP only marks the texts for translation; tr() translates them when the table is
        // built, and each is HTML-escaped because the table is shown as rich text.
        const std::pair<const char*, const char*> keys[] = {
            {QT_TR_NOOP("Enter in a search field"), QT_TR_NOOP("search")},
            {QT_TR_NOOP("Esc"), QT_TR_NOOP("stop the search")},
            {QT_TR_NOOP("Down in a search field"), QT_TR_NOOP("on to the list")},
            {QT_TR_NOOP("Enter in the list"), QT_TR_NOOP("on to the moves")},
            {QT_TR_NOOP("\u2190 \u2192 Home End"), QT_TR_NOOP("through the game (Backspace: back)")},
            {QT_TR_NOOP("Up Down in the moves"), QT_TR_NOOP("among the variations")},
            {QT_TR_NOOP("Space"), QT_TR_NOOP("play through")},
            {QT_TR_NOOP("F"), QT_TR_NOOP("flip the board")},
            {QT_TR_NOOP("Ctrl+T"), QT_TR_NOOP("show or hide the opening tree; Enter in it plays its move")},
            {QT_TR_NOOP("Ctrl+Shift+P"), QT_TR_NOOP("find the games with the board's position")},
            {QT_TR_NOOP("Ctrl+D"), QT_TR_NOOP("bookmark the game")},
            {QT_TR_NOOP("F2"), QT_TR_NOOP("engine analysis on or off; a click on a move of a line plays it")},
            {QT_TR_NOOP("Ctrl+Shift+A"), QT_TR_NOOP("annotate the game: evaluations, graph and marks")},
            {QT_TR_NOOP("Ctrl+E"), QT_TR_NOOP("export the games found")},
            {QT_TR_NOOP("Ctrl+Shift+F, Ctrl+Shift+C"), QT_TR_NOOP("copy the position (FEN), the game (PGN)")},
        };
        QString table = QStringLiteral("<table cellspacing=4>");
        for (const auto& [key, does] : keys)
            table += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>")
                         .arg(tr(key).toHtmlEscaped(), tr(does).toHtmlEscaped());
        prompts_.inform(tr("Keys"), table + QStringLiteral("</table>"));
    });
    help->addAction(tr("&About Tarnel Explorer"), this, [this] {
        prompts_.inform(tr("About Tarnel Explorer"),
                        tr("Tarnel Explorer %1\n\nFinds games in any PGN file as it is, lists them and replays "
                           "them.\n\u00a9 2026 the Tarnel developers")
                            .arg(QCoreApplication::applicationVersion()));
    });
}

void ExplorerWindow::rebuildRecentMenu()
{
    // The menu is rebuilt whole from the settings, each entry labelled with the file name and its
    // full path; it is disabled when the list is empty.
    recentMenu_->clear();
    const QStringList recent = settings_.value(QStringLiteral("recentFiles")).toStringList();
    for (const QString& path : recent)
        recentMenu_->addAction(QFileInfo(path).fileName() + QStringLiteral("  \u2014  ") + path, this,
                               [this, path] { openFile(path); });
    recentMenu_->setEnabled(!recent.isEmpty());
}

void ExplorerWindow::rememberRecent(const QString& path)
{
    QStringList recent = settings_.value(QStringLiteral("recentFiles")).toStringList();
    // Removing the path before putting it first keeps each path once: reopening the third entry
    // makes it the first, and the list then holds at most kRecentFiles.
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > kRecentFiles)
        recent.removeLast();
    settings_.setValue(QStringLiteral("recentFiles"), recent);
    settings_.setValue(QStringLiteral("lastFolder"), QFileInfo(path).absolutePath());
    rebuildRecentMenu();
}

void ExplorerWindow::rebuildBookmarksMenu()
{
    // The menu is rebuilt whole after every change; the Delete submenu is disabled when there are
    // no bookmarks.
    bookmarksMenu_->clear();
    bookmarksMenu_->addAction(tr("&Bookmark This Game\u2026"), QKeySequence(Qt::CTRL | Qt::Key_D), this,
                              &ExplorerWindow::bookmarkGame);
    QMenu* remove = bookmarksMenu_->addMenu(tr("&Delete Bookmark"));
    remove->setEnabled(!bookmarks_.isEmpty());
    if (!bookmarks_.isEmpty())
        bookmarksMenu_->addSeparator();
    for (const Bookmark& bookmark : bookmarks_) {
        // Each action holds its own copy of the bookmark, so rebuilding bookmarks_ does not change
        // what an existing action opens.
        QAction* go = bookmarksMenu_->addAction(bookmark.name, this, [this, bookmark] { openBookmark(bookmark); });
        go->setToolTip(bookmark.file);
        remove->addAction(bookmark.name, this, [this, bookmark] {
            // Settings are reread first, so bookmarks another process saved meanwhile are kept
            // rather than overwritten.
            reloadBookmarks();
            bookmarks_.removeIf([&](const Bookmark& kept) {
                // All three of name, file and offset must match, and every such copy is removed.
                return kept.name == bookmark.name && kept.file == bookmark.file && kept.offset == bookmark.offset;
            });
            saveBookmarks(settings_, bookmarks_);
            saveSettings(tr("Deleting the bookmark \u201c%1\u201d").arg(bookmark.name));
            rebuildBookmarksMenu();
        });
    }
}

bool ExplorerWindow::saveSettings(const QString& what)
{
    // sync writes pending values now, so a file that cannot be written is reported here with what
    // was lost; callers use the result to decide whether to report success.
    settings_.sync();
    if (settings_.status() == QSettings::NoError)
        return true;
    prompts_.error(tr("%1 was not saved: the settings file %2 cannot be written.").arg(what, settings_.fileName()));
    return false;
}

void ExplorerWindow::reloadBookmarks()
{
    // sync also reads what another process wrote to the settings file since they were loaded.
    settings_.sync();
    bookmarks_ = loadBookmarks(settings_);
}

void ExplorerWindow::openFile(const QString& path)
{
    // An absolute path, so it compares as a string with a bookmark's file in the locating handler
    // and with an export target.
    file_ = QFileInfo(path).absoluteFilePath();
    setWindowTitle(QFileInfo(file_).fileName() + QStringLiteral(" \u2014 ") + baseTitle());
    // Clearing the shown record also makes a load still running for the old file be dropped when
    // it finishes.
    shownRecord_.reset();
    pane_->showNothing(tr("Choose a game from the list."));
    // The first search of this file then fits the columns to its values; later searches keep the
    // widths.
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

void ExplorerWindow::runSearch(const std::optional<chess::Position>& position)
{
    // Without a file nothing is cleared and only the status asks for one.
    if (file_.isEmpty())
        return setStatus(tr("Open a PGN file first: File \u2192 Open (Ctrl+O)."));
    const SearchFields fields = searchBar_->fields();
    pgn_scan::Query query;
    QString error;
    // A query the fields cannot form clears the list and tells the user why, both in the status
    // and in a prompt.
    if (!fields.toQuery(query, error)) {
        // The games listed were found by other fields: they no longer answer these.
        forgetList();
        model_->clear();
        updateTree();
        setStatus(error);
        return prompts_.error(error);
    }
    // Only fields that form a valid query are saved.
    fields.save(settings_);
    // Workers reading the list are cancelled and waited for before the model is cleared, as
    // duplicate finding reads the model's games by reference.
    forgetList();
    model_->clear();
    // The file's stamp at the start of the search; loading and export are given it, and a located
    // bookmark compares it with the file as it is now.
    searchedStamp_ = FileStamp::of(file_);
    // The encoding is cleared until searchDone sets the one the new search found.
    encoding_.reset();
    // A position search makes each loaded game open where it reaches that position, and the status
    // then says so.
    positionSought_ = position;
    search_.start(file_, query, position);
    searchBar_->setSearching(true);
    progress_->setValue(0);
    progress_->show();
    setStatus(position ? tr("Searching for the games with this position\u2026") : tr("Searching\u2026"));
}

void ExplorerWindow::searchDone(const GameSearch::Summary& summary)
{
    searchBar_->setSearching(false);
    progress_->hide();
    // Rows arrived in found order; resort applies the sort of the header again now that all are
    // in.
    model_->resort();
    if (!summary.error.isEmpty()) {
        setStatus(summary.error);
        model_->clear();  // games found before a read failed are not to be opened
        // With no file, the later actions ask for one instead of reading a file that could not be
        // read.
        file_.clear();
        setWindowTitle(baseTitle());
        prompts_.error(summary.error);
    } else {
        if (summary.encoding)
            encoding_ = *summary.encoding;
        rememberRecent(file_);
        const QLocale locale;
        // A file with no games at all, when not stopped, is named as such; otherwise the count is
        // worded "No game matches", "1 game" or "N games" in the locale.
        const QString count = summary.gamesSeen == 0 && !summary.cancelled
                                  ? tr("%1 holds no games").arg(QFileInfo(file_).fileName())
                              : summary.matches == 0 ? tr("No game matches")
                              : summary.matches == 1 ? tr("1 game")
                                                     : tr("%1 games").arg(locale.toString(qulonglong(summary.matches)));
        const QString time = tr("in %1 s").arg(locale.toString(summary.seconds, 'f', 2));
        const QString found = positionSought_ ? tr("%1 with this position").arg(count) : count;
        setStatus(summary.cancelled ? tr("Stopped: %1 %2").arg(found, time) : found + QLatin1Char(' ') + time);
    }
    // The snapshot of places is shared by the tree, opening naming and duplicate finding; being a
    // const vector behind a shared pointer, it stays alive while a worker still holds it.
    if (summary.error.isEmpty())
        listedPlaces_ = std::make_shared<const std::vector<GameList::Place>>(model_->games().placesInFoundOrder());
    // A column no game fills (Elo in a file without ratings) only takes room.
    for (int column = GameList::White; column < GameList::ColumnCount; ++column)
        table_->setColumnHidden(column,
                                model_->rowCount() > 0 && model_->games().columnEmpty(GameList::Column(column)));
    // A newly opened file's columns fit what the first rows hold (a long value
    // is cut, and whole in its tooltip); later searches keep what the user set.
    if (sizeColumnsToFile_ && model_->rowCount() > 0) {
        sizeColumnsToFile_ = false;
        for (int column = GameList::White; column <= GamesModel::OpeningColumn; ++column)
            if (!table_->isColumnHidden(column) && column != GamesModel::OpeningColumn) {
                table_->resizeColumnToContents(column);
                // A fitted width is capped at kWidestColumn: a 420-pixel column of event names
                // becomes 300.
                table_->setColumnWidth(column, std::min(table_->columnWidth(column), kWidestColumn));
            }
    }
    updateTree();
    nameOpeningsOfList();
    emit searchFinished();
}

void ExplorerWindow::showRow(int row)
{
    // The row is the table's sorted row; the model maps it to the game's record.
    showGameAt(model_->games().record(std::size_t(row)));
}

void ExplorerWindow::showGameAt(const pgn_scan::GameRecord& record)
{
    // Set before the load starts, so the finished handler can compare the loaded game's offset
    // with it.
    shownRecord_ = record;
    // The load runs on the global pool, not on longWork_, so showing a game never waits behind
    // duplicate finding or export.
    loading_.setFuture(
        QtConcurrent::run(loadGame, file_, searchedStamp_, GameList::Place{record.offset, record.length}, encoding_));
}

void ExplorerWindow::setStatus(const QString& text)
{
    status_->setText(text);
}

QString ExplorerWindow::statusText() const
{
    return status_->text();
}

void ExplorerWindow::copyFen()
{
    QApplication::clipboard()->setText(QString::fromStdString(pane_->currentPosition().fen()));
}

void ExplorerWindow::nameOpeningsOfList()
{
    // Nothing is named before a search has finished with games listed.
    if (file_.isEmpty() || !listedPlaces_ || listedPlaces_->empty())
        return;
    namingOpenings_.setFuture(QtConcurrent::run(&openingWork_, nameOpenings, file_, listedPlaces_));
}

void ExplorerWindow::forgetList()
{
    // Both workers that read the listed games are cancelled and waited for, so none still reads
    // the model or delivers results for a list about to change.
    namingOpenings_.cancel();
    namingOpenings_.waitForFinished();
    findingRepeats_.cancel();
    findingRepeats_.waitForFinished();
    repeats_.reset();
    // An export waiting for the repeats of the old list is dropped with them.
    exportAfterRepeats_ = false;
    if (repeatsDialog_)
        repeatsDialog_->hide();
    listedPlaces_.reset();
}

RepeatsDialog* ExplorerWindow::findDuplicates()
{
    // The dialog is made once and kept; every call shows and raises it.
    if (!repeatsDialog_) {
        repeatsDialog_ = new RepeatsDialog(this);
        connect(repeatsDialog_, &RepeatsDialog::gameChosen, this, [this](std::size_t found) {
            // A negative row means the game is not in the table, and the selection stays as it is.
            const std::ptrdiff_t row = model_->games().rowOfFound(found);
            if (row >= 0)
                table_->selectRow(int(row));
        });
        connect(repeatsDialog_, &RepeatsDialog::exportWithoutRepeats, this, [this] { exportFoundGames(true); });
    }
    // Repeats are only looked for in a finished list; otherwise the status says why and the dialog
    // is shown as it is.
    if (file_.isEmpty() || search_.running() || !listedPlaces_) {
        setStatus(file_.isEmpty() ? tr("Open a file first: File \u2192 Open (Ctrl+O).")
                                  : tr("Duplicates are looked for once the search has ended."));
        return repeatsDialog_;
    }
    // Known repeats are shown at once; while a search for them runs, the dialog keeps the
    // searching state it was given when that work started.
    if (repeats_) {
        repeatsDialog_->setRepeats(model_->games(), *repeats_);
    } else if (!findingRepeats_.isRunning()) {
        repeatsDialog_->showSearching();
        progress_->setValue(0);
        progress_->show();
        setStatus(tr("Looking for games that repeat one another\u2026"));
        // The list stays as it is while the work reads it: a new search first waits for the work to end.
        findingRepeats_.setFuture(
            QtConcurrent::run(&longWork_, findRepeats, file_, listedPlaces_, std::cref(model_->games())));
    }
    repeatsDialog_->show();
    repeatsDialog_->raise();
    return repeatsDialog_;
}

void ExplorerWindow::setAnalysing(bool on)
{
    // Called with a state the action does not have, it sets the action, whose toggled signal calls
    // back here with a matching state, so the body below runs once for each change.
    if (analyse_->isChecked() != on)
        return analyse_->setChecked(on);  // comes back here through the action
    analysis_->setVisible(on);
    pane_->evalBar()->setVisible(on);
    // The bar is cleared so a score from an earlier run is never shown.
    pane_->evalBar()->setScore(std::nullopt);
    if (on)
        analysis_->follow(pane_->currentPosition());
    // The engine gets the current position before it is made active.
    analysis_->setActive(on);
}

void ExplorerWindow::annotateGame()
{
    if (!pane_->hasGame())
        return prompts_.error(tr("Choose a game first; then Game \u2192 Annotate evaluates its moves."));
    if (annotating_.isRunning())
        return prompts_.error(tr("A game is being annotated; its marks come when the engines are done."));
    // The saved depth, 14 by default, is offered in the range 1 to 40; an empty result means the
    // question was cancelled.
    const auto depth = prompts_.askNumber(tr("Annotate"), tr("Search each position to depth:"),
                                          settings_.value(QStringLiteral("engine/annotateDepth"), 14).toInt(), 1, 40);
    if (!depth)
        return;
    settings_.setValue(QStringLiteral("engine/annotateDepth"), *depth);
    engine::EngineOptions options = analysis_->options();
    options.threads = 1;  // one engine per core instead
    options.lines = 1;
    // At least one engine, whatever the thread count reported.
    const unsigned engines = unsigned(std::max(1, QThread::idealThreadCount()));
    // Noted so the finished handler can tell whether the annotated game is still the one shown.
    annotatedGame_ = gamesShown_;
    progress_->setValue(0);
    progress_->show();
    setStatus(tr("Annotating the game to depth %1 with %2 engines\u2026").arg(*depth).arg(engines));
    annotating_.setFuture(
        QtConcurrent::run([options, engines, game = pane_->game(), depth = *depth](QPromise<Annotated>& promise) {
            engine::SearchLimits limits;
            limits.depth = depth;
            Annotated annotated;
            std::string error;
            const std::size_t positions = game.mainLine().size();
            promise.setProgressRange(0, int(positions));
            const bool done = engine::evaluateWithEngines(
                options, engines, game, limits, annotated.evaluations, error, [&] { return promise.isCanceled(); },
                [&](std::size_t count, std::size_t) { promise.setProgressValue(int(count)); });
            // A cancelled run adds no result, so the finished handler sees no result and returns
            // quietly.
            if (!done && error.empty())
                return;  // cancelled
            annotated.error = QString::fromStdString(error);
            promise.addResult(std::move(annotated));
        }));
}

PlayersDialog* ExplorerWindow::showPlayers()
{
    // The dialog is made once; choosing a player replaces the search fields with an exact,
    // case-insensitive search for that player's names and searches at once.
    if (!players_) {
        players_ = new PlayersDialog(this);
        connect(players_, &PlayersDialog::playerChosen, this, [this](const std::string& key) {
            // Every spelling of the player: the surname exactly, the names read as names.
            SearchFields fields;
            fields.player = playerSearchText(key);
            fields.match = SearchFields::Match::Exact;
            fields.playerNames = true;
            fields.ignoreCase = true;
            searchBar_->setFields(fields);
            search();
        });
    }
    // During a search the dialog still opens, with the games listed so far.
    if (search_.running())
        setStatus(tr("The players show the games listed when the search ends."));
    // A player's card is made only when asked for, from the listed games, with the opening names
    // the model holds so far.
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

void ExplorerWindow::updateTree()
{
    // A timer still pending is stopped, so a direct call also stands for the delayed one.
    treeDue_.stop();
    // isVisibleTo asks whether the tree would be shown with this window, so a hidden tree is not
    // rebuilt.
    if (!tree_->isVisibleTo(this))
        return;
    // The tree reads the listed places, which exist only once a search has ended.
    if (file_.isEmpty() || search_.running() || !listedPlaces_)
        return tree_->showNothing(file_.isEmpty() ? tr("Open a file: the moves played from the board's position "
                                                       "in its games show here.")
                                                  : tr("The tree follows when the search ends."));
    tree_->showTree(file_, listedPlaces_, pane_->currentPosition());
}

void ExplorerWindow::copyPgn()
{
    if (pane_->hasGame())
        QApplication::clipboard()->setText(QString::fromStdString(chess::writeGame(pane_->game())));
}

void ExplorerWindow::exportFoundGames(bool withoutRepeats)
{
    // Checks come in order: an empty list, a running search, an export still running.
    if (model_->rowCount() == 0)
        return prompts_.error(tr("There are no games in the list to export."));
    if (search_.running())
        return prompts_.error(tr("The search is still running; export once it has ended."));
    if (exporting_.isRunning())
        return prompts_.error(tr("The games found are still being written."));
    // The repeats are found first; their finished handler calls this again with the flag cleared.
    if (withoutRepeats && !repeats_) {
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
    // The absolute paths are compared first; for a target that exists, canonical paths also catch
    // a link to the source file.
    if (targetInfo.absoluteFilePath() == file_ ||
        (targetInfo.exists() && targetInfo.canonicalFilePath() == QFileInfo(file_).canonicalFilePath()))
        return prompts_.error(tr("Choose another file than the one the games come from."));
    std::vector<GameList::Place> places;
    places.reserve(std::size_t(model_->rowCount()));
    const GameList& list = model_->games();
    // Rows are taken in the table's order; without repeats a row is kept only if firstOf maps its
    // found index to itself: if games 4 and 9 repeat with firstOf[9] = 4, game 9 is left out.
    for (std::size_t row = 0; row < list.size(); ++row)
        if (!withoutRepeats || repeats_->firstOf[list.foundAt(row)] == list.foundAt(row))
            places.push_back(list.place(row));
    const QString count = QLocale().toString(qulonglong(places.size()));
    setStatus(tr("Writing %1 games to %2\u2026").arg(count, target));
    // The repeats left out are the listed games not written: 120 listed and 100 written gives 20.
    exportSummary_ = withoutRepeats
                         ? tr("%1 games written to %2, %3 repeats left out")
                               .arg(count, target, QLocale().toString(qulonglong(list.size() - places.size())))
                         : tr("%1 games written to %2").arg(count, target);
    // Export runs on longWork_, after any duplicate finding or locating still queued there.
    exporting_.setFuture(QtConcurrent::run(&longWork_, exportGames, file_, searchedStamp_, std::move(places), target));
}

void ExplorerWindow::bookmarkGame()
{
    // A record is needed as well as a game, because the bookmark keeps the game's offset and
    // fingerprint.
    if (!pane_->hasGame() || !shownRecord_)
        return prompts_.error(tr("Choose a game first; then Ctrl+D keeps it among the bookmarks."));
    const pgn_scan::GameRecord& game = *shownRecord_;
    // Suggested as "White – Black, Event Year", the year being the first four characters of the
    // date.
    const QString suggested =
        QStringLiteral("%1 \u2013 %2, %3 %4")
            .arg(QString::fromStdString(game.white), QString::fromStdString(game.black),
                 QString::fromStdString(game.event), QString::fromStdString(game.date.substr(0, 4)));
    const auto name = prompts_.askText(tr("Bookmark"), tr("Name of the bookmark:"), suggested);
    // A cancelled or blank name adds nothing.
    if (!name || name->trimmed().isEmpty())
        return;
    // Settings are reread first, so bookmarks another process saved are kept.
    reloadBookmarks();
    bookmarks_.append({name->trimmed(), file_, game.offset, Bookmark::fingerprintOf(game)});
    saveBookmarks(settings_, bookmarks_);
    rebuildBookmarksMenu();
    // Success is only announced when the settings file was written.
    if (saveSettings(tr("The bookmark \u201c%1\u201d").arg(name->trimmed())))
        setStatus(tr("Bookmarked as \u201c%1\u201d").arg(name->trimmed()));
}

void ExplorerWindow::openBookmark(const Bookmark& bookmark)
{
    // The flag stops the running worker, which is waited for before the flag is cleared, so the
    // new work does not see the old stop.
    if (locating_.isRunning()) {  // a newer wish replaces it
        stopLocating_ = true;
        locating_.waitForFinished();
    }
    stopLocating_ = false;
    sought_ = bookmark;
    setStatus(tr("Looking for \u201c%1\u201d in %2\u2026").arg(bookmark.name, bookmark.file));
    // The worker reads the flag by reference and runs on longWork_.
    locating_.setFuture(QtConcurrent::run(&longWork_, locateBookmark, bookmark, std::cref(stopLocating_)));
}

void ExplorerWindow::closeEvent(QCloseEvent* event)
{
    // The search and any bookmark lookup are told to stop before the window's state is saved.
    search_.stop();
    stopLocating_ = true;
    settings_.setValue(QStringLiteral("window/geometry"), saveGeometry());
    settings_.setValue(QStringLiteral("window/split"), split_->saveState());
    settings_.setValue(QStringLiteral("window/game"), pane_->saveLayout());
    settings_.setValue(QStringLiteral("window/columns"), table_->horizontalHeader()->saveState());
    settings_.setValue(QStringLiteral("window/gameAndTree"), gameSplit_->saveState());
    settings_.setValue(QStringLiteral("window/treeAndAnalysis"), sideSplit_->saveState());
    settings_.setValue(QStringLiteral("window/tree"), treeShown_->isChecked());
    searchBar_->fields().save(settings_);
    // Layout, search fields and recent files are written with one sync, and a failure is reported
    // before the window closes.
    saveSettings(tr("The window's layout, the search fields and the recent files"));
    QMainWindow::closeEvent(event);
}

namespace {

// The local file a drag brings, or nothing.
QString droppedFile(const QMimeData* data)
{
    const QList<QUrl> urls = data->urls();
    // Only the first URL is looked at, and only a local file counts; anything else gives an empty
    // string.
    return !urls.isEmpty() && urls.first().isLocalFile() ? urls.first().toLocalFile() : QString();
}

}  // namespace

void ExplorerWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag is accepted only when it brings a local file, so other drags show as refused.
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void ExplorerWindow::dropEvent(QDropEvent* event)
{
    const QString file = droppedFile(event->mimeData());
    if (file.isEmpty())
        return;
    event->acceptProposedAction();
    // The dropped file opens like one chosen from the menu, starting a search of it.
    openFile(file);
}
