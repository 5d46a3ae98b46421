/*
 * Builds the window's menu bar as File, Edit, Search, View, Game, Bookmarks and Help, wiring most
 * entries straight to ExplorerWindow or GamePane slots. Keys without a modifier are bound only to
 * the list and the game pane. The Edit menu's copy actions are added before EditMenu receives the
 * same QMenu, so its Undo and Redo land ahead of them. The recent-files list, the last folder and
 * the play-through speed live in the shared QSettings. The recent list is rebuilt from those
 * settings on construction and after each rememberRecent.
 */
#include "programs/explorer/window/ExplorerMenus.h"

#include "programs/explorer/window/AnalysisPane.h"
#include "programs/explorer/window/EditMenu.h"
#include "programs/explorer/window/ExplorerWindow.h"
#include "programs/explorer/window/GamePane.h"
#include "programs/explorer/window/Prompts.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QMenuBar>
#include <QSettings>
#include <QTableView>

namespace {

// The recent list never holds more than this many paths.
constexpr int kRecentFiles = 8;
// Each speed is shown in seconds, so 500 becomes "0.5 s a move".
constexpr int kAutoplaySpeeds[] = {500, 1000, 2000, 3000, 5000};  // milliseconds a move

}  // namespace

ExplorerMenus::ExplorerMenus(ExplorerWindow& window, QSettings& settings, Prompts& prompts)
    : QObject(&window), window_(window), settings_(settings), prompts_(prompts)
{
    addFileMenu();
    addEditAndSearchMenus();
    QMenu* view = window_.menuBar()->addMenu(tr("&View"));
    // The opening-tree toggle starts checked and is kept in treeShown_. The empty Bookmarks menu
    // is likewise kept in bookmarks_.
    treeShown_ = view->addAction(tr("Opening &Tree"), QKeySequence(Qt::CTRL | Qt::Key_T));
    treeShown_->setCheckable(true);
    treeShown_->setChecked(true);
    addGameMenu();
    bookmarks_ = window_.menuBar()->addMenu(tr("Boo&kmarks"));
    addHelpMenu();
    // Must follow addFileMenu, which creates the recent_ submenu that rebuildRecent fills.
    rebuildRecent();
}

void ExplorerMenus::addFileMenu()
{
    QMenu* file = window_.menuBar()->addMenu(tr("&File"));
    file->addAction(tr("&Open\u2026"), QKeySequence::Open, this, [this] {
        // The folder comes from the last file remembered by rememberRecent; it is empty until one
        // has been opened.
        const QString folder = settings_.value(QStringLiteral("lastFolder")).toString();
        const QString chosen = prompts_.fileToOpen(folder);
        // An empty choice means the dialog was cancelled.
        if (!chosen.isEmpty())
            window_.openFile(chosen);
    });
    recent_ = file->addMenu(tr("Open &Recent"));
    file->addSeparator();
    file->addAction(tr("&New Game"), QKeySequence::New, &window_, &ExplorerWindow::newGame);
    file->addAction(tr("&Save Game"), QKeySequence::Save, &window_, &ExplorerWindow::saveGame);
    file->addAction(tr("Save Game &As\u2026"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &window_,
                    &ExplorerWindow::saveGameAs);
    file->addAction(tr("A&ppend Game to File\u2026"), &window_, &ExplorerWindow::appendGameToFile);
    file->addSeparator();
    file->addAction(tr("&Export Found Games\u2026"), QKeySequence(Qt::CTRL | Qt::Key_E), this,
                    [this] { window_.exportFoundGames(); });
    file->addSeparator();
    // The same export as Ctrl+E, with true passed to leave out repeated games.
    file->addAction(tr("Export Found Games &Without Repeats\u2026"), this, [this] { window_.exportFoundGames(true); });
    file->addAction(tr("&Quit"), QKeySequence::Quit, &window_, &QWidget::close);
}

void ExplorerMenus::addEditAndSearchMenus()
{
    QMenu* edit = window_.menuBar()->addMenu(tr("&Edit"));
    edit->addAction(tr("Copy &FEN"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), &window_,
                    &ExplorerWindow::copyFen);
    edit->addAction(tr("Copy &PGN"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &window_,
                    &ExplorerWindow::copyPgn);
    edit->addAction(tr("Copy &Tree"), &window_, &ExplorerWindow::copyTree);
    // Parented to this object and handed the Edit menu, which already holds the three copy
    // actions.
    new EditMenu(*edit, window_, prompts_, this);

    QMenu* search = window_.menuBar()->addMenu(tr("Se&arch"));
    search->addAction(tr("&Find Games"), &window_, &ExplorerWindow::search);
    search->addAction(tr("Find Games with This &Position"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), &window_,
                      &ExplorerWindow::findGamesWithPosition);
    search->addAction(tr("P&layers\u2026"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L), &window_,
                      &ExplorerWindow::showPlayers);
    search->addAction(tr("Find &Duplicates\u2026"), &window_, &ExplorerWindow::findDuplicates);
    // Escape keeps the default window context, so it stops a search from anywhere in the window.
    search->addAction(tr("&Stop"), QKeySequence(Qt::Key_Escape), &window_, &ExplorerWindow::stopSearch);
}

void ExplorerMenus::addGameMenu()
{
    GamePane* pane = window_.gamePane();
    // Keys without a modifier work in the list and the game only, never taking
    // a key from a search field, a check box or a button.
    const auto inListAndGame = [&](QAction* action) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        window_.table()->addAction(action);
        pane->addAction(action);
        return action;
    };
    QMenu* game = window_.menuBar()->addMenu(tr("&Game"));
    inListAndGame(game->addAction(tr("&First Move"), QKeySequence(Qt::Key_Home), pane, &GamePane::toStart));
    // setShortcuts replaces the single Left key given above with Left and Backspace.
    inListAndGame(game->addAction(tr("&Back"), QKeySequence(Qt::Key_Left), pane, &GamePane::back))
        ->setShortcuts({QKeySequence(Qt::Key_Left), QKeySequence(Qt::Key_Backspace)});
    inListAndGame(game->addAction(tr("F&orward"), QKeySequence(Qt::Key_Right), pane, &GamePane::forward));
    inListAndGame(game->addAction(tr("&Last Move"), QKeySequence(Qt::Key_End), pane, &GamePane::toEnd));
    game->addSeparator();
    // Added without a slot: toggling it drives the pane's autoplay. The pane's autoplayChanged
    // sets the check back, so the check mark follows the pane when autoplay changes there.
    // setChecked with an unchanged value emits no toggled, so the two connections do not loop.
    QAction* autoplay = inListAndGame(game->addAction(tr("&Play Through"), QKeySequence(Qt::Key_Space)));
    autoplay->setCheckable(true);
    connect(autoplay, &QAction::toggled, pane, &GamePane::setAutoplay);
    connect(pane, &GamePane::autoplayChanged, autoplay, &QAction::setChecked);
    QMenu* speed = game->addMenu(tr("Play-Through &Speed"));
    // A QActionGroup is exclusive by default, so exactly one speed stays checked.
    auto* speeds = new QActionGroup(speed);
    // Defaults to 1000 ms. A stored value not in the list leaves no speed checked, but it is still
    // applied below.
    const int chosenSpeed = settings_.value(QStringLiteral("autoplayMs"), 1000).toInt();
    for (int ms : kAutoplaySpeeds) {
        // QLocale writes the seconds in the user's format, for example "0.5" in English or "0,5"
        // in German.
        QAction* choice = speed->addAction(tr("%1 s a move").arg(QLocale().toString(ms / 1000.0)));
        choice->setCheckable(true);
        choice->setChecked(ms == chosenSpeed);
        speeds->addAction(choice);
        connect(choice, &QAction::triggered, this, [this, pane, ms] {
            pane->setAutoplayInterval(ms);
            settings_.setValue(QStringLiteral("autoplayMs"), ms);
        });
    }
    // The saved speed is applied now, so the pane uses it before any choice is made in the menu.
    pane->setAutoplayInterval(chosenSpeed);
    game->addSeparator();
    inListAndGame(game->addAction(tr("F&lip Board"), QKeySequence(Qt::Key_F), pane, &GamePane::flip));
    game->addSeparator();
    // F2 is not limited to the list and game, so it toggles analysis from anywhere in the window.
    analyse_ = game->addAction(tr("&Analyse"), QKeySequence(Qt::Key_F2));
    analyse_->setCheckable(true);
    connect(analyse_, &QAction::toggled, &window_, &ExplorerWindow::setAnalysing);
    game->addAction(tr("A&nnotate\u2026"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A), &window_,
                    &ExplorerWindow::annotateGame);
    game->addAction(tr("&Engine\u2026"), window_.analysis(), &AnalysisPane::settingsWanted);
}

void ExplorerMenus::addHelpMenu()
{
    QMenu* help = window_.menuBar()->addMenu(tr("&Help"));
    help->addAction(tr("&Keys"), this, [this] {
        // Each pair is a key and what it does. Both are marked for translation here and translated
        // as the table is built.
        const std::pair<const char*, const char*> keys[] = {
            {QT_TR_NOOP("Enter in a search field"), QT_TR_NOOP("search")},
            {QT_TR_NOOP("Esc"), QT_TR_NOOP("stop the search")},
            {QT_TR_NOOP("Down in a search field"), QT_TR_NOOP("on to the list")},
            {QT_TR_NOOP("Enter in the list"), QT_TR_NOOP("on to the moves")},
            {QT_TR_NOOP("\u2190 \u2192 Home End"), QT_TR_NOOP("through the game (Backspace: back)")},
            {QT_TR_NOOP("Up Down in the moves"), QT_TR_NOOP("among the variations")},
            {QT_TR_NOOP("Space"), QT_TR_NOOP("play through")},
            {QT_TR_NOOP("F in the list"), QT_TR_NOOP("flip the board")},
            {QT_TR_NOOP("A move typed at the board or the moves"),
             QT_TR_NOOP("Nf3, g1f3, e7e8q or O-O, then Enter, plays it (Esc: clear)")},
            {QT_TR_NOOP("! ? !! ?? !? ?! then Enter"), QT_TR_NOOP("mark the move shown")},
            {QT_TR_NOOP("= ~ += =+ +/- -/+ +- -+ then Enter"), QT_TR_NOOP("sign of the position after the move")},
            {QT_TR_NOOP("Ctrl+Z, Ctrl+Shift+Z"), QT_TR_NOOP("undo, redo a change of the game")},
            {QT_TR_NOOP("Ctrl+K, Ctrl+Shift+K"), QT_TR_NOOP("comment after, before the move")},
            {QT_TR_NOOP("Ctrl+Up, Ctrl+Shift+Up"), QT_TR_NOOP("move the variation up, promote it")},
            {QT_TR_NOOP("Del, Ctrl+Del, Ctrl+Shift+Del"),
             QT_TR_NOOP("delete the variation, the moves after, the moves before")},
            {QT_TR_NOOP("Ctrl+N, Ctrl+S, Ctrl+Shift+S"), QT_TR_NOOP("new game, save the game, save it as")},
            {QT_TR_NOOP("Ctrl+T"), QT_TR_NOOP("show or hide the opening tree; Enter in it plays its move")},
            {QT_TR_NOOP("Ctrl+Shift+P"), QT_TR_NOOP("find the games with the board's position")},
            {QT_TR_NOOP("Ctrl+Shift+L"), QT_TR_NOOP("the players of the games listed, each with a card")},
            {QT_TR_NOOP("Ctrl+D"), QT_TR_NOOP("bookmark the game")},
            {QT_TR_NOOP("F2"), QT_TR_NOOP("engine analysis on or off; a click on a move of a line plays it")},
            {QT_TR_NOOP("Ctrl+Shift+A"), QT_TR_NOOP("annotate the game: evaluations, graph and marks")},
            {QT_TR_NOOP("Ctrl+E"), QT_TR_NOOP("export the games found")},
            {QT_TR_NOOP("Ctrl+Shift+F, Ctrl+Shift+C"), QT_TR_NOOP("copy the position (FEN), the game (PGN)")},
        };
        // The keys are laid out as an HTML table. Each translated text is HTML-escaped, so a '<'
        // or '&' in a translation cannot break the markup.
        QString table = QStringLiteral("<table cellspacing=4>");
        for (const auto& [key, does] : keys)
            table += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>")
                         .arg(tr(key).toHtmlEscaped(), tr(does).toHtmlEscaped());
        prompts_.inform(tr("Keys"), table + QStringLiteral("</table>"));
    });
    help->addAction(tr("&About Tarnel Explorer"), this, [this] {
        // The version number comes from QCoreApplication::applicationVersion.
        prompts_.inform(tr("About Tarnel Explorer"),
                        tr("Tarnel Explorer %1\n\nFinds games in any PGN file as it is, lists them and replays "
                           "them.\n\u00a9 2026 the Tarnel developers")
                            .arg(QCoreApplication::applicationVersion()));
    });
}

void ExplorerMenus::rebuildRecent()
{
    // Empties the submenu before adding the entries again, so a rebuild never duplicates them.
    recent_->clear();
    const QStringList recent = settings_.value(QStringLiteral("recentFiles")).toStringList();
    for (const QString& path : recent)
        recent_->addAction(QFileInfo(path).fileName() + QStringLiteral("  \u2014  ") + path, this,
                           [this, path] { window_.openFile(path); });
    // The submenu is disabled while no files are remembered.
    recent_->setEnabled(!recent.isEmpty());
}

void ExplorerMenus::rememberRecent(const QString& path)
{
    QStringList recent = settings_.value(QStringLiteral("recentFiles")).toStringList();
    // Removing the path first means it appears once, at the front. For example, [a, b, c] after
    // opening b becomes [b, a, c]. A ninth distinct path drops the oldest.
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > kRecentFiles)
        recent.removeLast();
    settings_.setValue(QStringLiteral("recentFiles"), recent);
    // The file's folder becomes the starting folder for File → Open.
    settings_.setValue(QStringLiteral("lastFolder"), QFileInfo(path).absolutePath());
    rebuildRecent();
}
