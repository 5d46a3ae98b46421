#pragma once

#include "lib/engine/Annotation.h"
#include "programs/explorer/Bookmark.h"
#include "programs/explorer/BookmarkLocator.h"
#include "programs/explorer/FileStamp.h"
#include "programs/explorer/GameList.h"
#include "programs/explorer/GameLoader.h"
#include "programs/explorer/GameSearch.h"
#include "programs/explorer/OpeningWork.h"
#include "programs/explorer/RepeatWork.h"
#include "programs/explorer/TreeWork.h"
#include "lib/pgn_scan/GameRecord.h"

#include <QFutureWatcher>
#include <QMainWindow>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <optional>

class AnalysisPane;
class GamePane;
class PlayersDialog;
class RepeatsDialog;
class GamesModel;
class Prompts;
class QLabel;
class QMenu;
class QProgressBar;
class QSettings;
class QSplitter;
class QTableView;
class SearchBar;
class TreePane;

// Tarnel Explorer's one window: a search bar over the games found in the open
// file, and the chosen game below. Searching and reading the file happen off
// the window's thread.
class ExplorerWindow : public QMainWindow {
    Q_OBJECT
public:
    ExplorerWindow(QSettings& settings, Prompts& prompts);
    ~ExplorerWindow() override;

    // Opens a PGN file and lists its games that meet the search bar's fields.
    void openFile(const QString& path);
    // Runs the search bar's search on the open file.
    void search();
    // The same, for the games whose main line reaches the board's position;
    // a game chosen then opens at that position.
    void findGamesWithPosition();
    // The players of the games listed, in a window beside this one.
    PlayersDialog* showPlayers();
    // The groups of games listed that repeat one another, found in the background.
    RepeatsDialog* findDuplicates();
    // The engine's lines for the board's position, beside the game, while on.
    void setAnalysing(bool on);
    AnalysisPane* analysis() const { return analysis_; }
    // Evaluates every move of the game shown in the background, one engine
    // per core, then shows the graph and marks; asks for the depth.
    void annotateGame();
    bool annotating() const { return annotating_.isRunning(); }

    const QString& file() const { return file_; }
    GamesModel* games() const { return model_; }
    QTableView* table() const { return table_; }
    GamePane* gamePane() const { return pane_; }
    SearchBar* searchBar() const { return searchBar_; }
    TreePane* tree() const { return tree_; }
    void copyTree();
    QString statusText() const;
    bool searching() const { return search_.running(); }

    void copyFen();
    void copyPgn();
    // Writes every game of the list, in the list's order, to a file the user
    // names; without repeats, only the first game of each group of duplicates.
    void exportFoundGames(bool withoutRepeats = false);
    // Names the game shown and keeps it among the bookmarks.
    void bookmarkGame();
    void openBookmark(const Bookmark& bookmark);
    const QList<Bookmark>& bookmarks() const { return bookmarks_; }

signals:
    // A chosen game is shown (or could not be read).
    void gameShown();
    void searchFinished();
    void exportFinished();
    void duplicatesFound();
    void annotationFinished();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setUpTable();
    void layOut();
    void buildMenus();
    void connectSearch();
    void connectBackgroundWork();
    void restoreSettings();
    void rebuildRecentMenu();
    void rebuildBookmarksMenu();
    void rememberRecent(const QString& path);
    void showRow(int row);
    void showGameAt(const pgn_scan::GameRecord& record);
    void searchDone(const GameSearch::Summary& summary);
    void runSearch(const std::optional<chess::Position>& position);
    // The tree of the board's position over the games listed, when the tree is shown.
    void updateTree();
    // Names the openings of the games listed, in the background.
    void nameOpeningsOfList();
    // Stops the work on the games listed, which another search replaces.
    void forgetList();
    void setStatus(const QString& text);
    // The bookmarks as the settings hold them now (another window may have changed them).
    void reloadBookmarks();
    // Writes the settings file now; says plainly what was not saved when it cannot.
    bool saveSettings(const QString& what);

    QSettings& settings_;
    Prompts& prompts_;
    QString file_;
    FileStamp searchedStamp_;                    // the file as it was when last searched
    std::optional<pgn_text::Encoding> encoding_;  // how the last search read it
    SearchBar* searchBar_;
    GamesModel* model_;
    QTableView* table_;
    GamePane* pane_;
    TreePane* tree_;
    PlayersDialog* players_ = nullptr;
    QSplitter* split_;      // the list above the game
    QSplitter* gameSplit_;  // the game beside the tree
    QAction* treeShown_ = nullptr;
    QTimer treeDue_;                                 // gathers the steps of a quick run of moves into one new tree
    std::optional<chess::Position> positionSought_;  // of the search the list shows
    ListedPlaces listedPlaces_;                      // where the games listed lie, once the search is done
    bool sizeColumnsToFile_ = false;                 // the first search of a file opened fits the columns
    QLabel* status_;
    QProgressBar* progress_;
    QMenu* recentMenu_ = nullptr;
    QMenu* bookmarksMenu_ = nullptr;
    GameSearch search_;
    QThreadPool longWork_;  // a whole-file scan or an export: never in the way of showing a game
    QFutureWatcher<LoadedGame> loading_;
    QFutureWatcher<LocatedGame> locating_;
    std::atomic<bool> stopLocating_{false};
    QFutureWatcher<QString> exporting_;  // an error text, empty when written
    QThreadPool openingWork_;            // names the openings of the list: seconds for a large file
    QFutureWatcher<OpeningBatch> namingOpenings_;
    AnalysisPane* analysis_;
    QSplitter* sideSplit_;  // the tree above the engine's lines
    QAction* analyse_ = nullptr;
    struct Annotated {
        engine::Evaluations evaluations;
        QString error;
    };
    QFutureWatcher<Annotated> annotating_;
    std::uint64_t gamesShown_ = 0;  // tells whether the game annotated is still the one shown
    std::uint64_t annotatedGame_ = 0;
    QFutureWatcher<Repeats> findingRepeats_;
    std::optional<Repeats> repeats_;  // of the games listed, once found
    RepeatsDialog* repeatsDialog_ = nullptr;
    bool exportAfterRepeats_ = false;
    QString exportSummary_;
    Bookmark sought_;                                 // the bookmark being looked for
    std::optional<pgn_scan::GameRecord> shownRecord_;  // the game being loaded or shown
    QList<Bookmark> bookmarks_;
};
