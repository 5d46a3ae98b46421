#pragma once

#include "lib/pgn_scan/GameRecord.h"
#include "lib/players/PlayersTable.h"
#include "programs/explorer/logic/BackgroundJob.h"
#include "programs/explorer/logic/Bookmark.h"
#include "programs/explorer/logic/FileStamp.h"
#include "programs/explorer/logic/GameLoader.h"
#include "programs/explorer/logic/GameSave.h"
#include "programs/explorer/logic/GameSearch.h"

#include <QMainWindow>
#include <QTimer>
#include <optional>

class AnalysisPane;
class AnnotateWiring;
class BookmarksMenu;
class ExplorerMenus;
class FileIndex;
class GamePane;
class GameSaving;
class GamesModel;
class ListedGames;
class PlayersDialog;
class Prompts;
class QLabel;
class QProgressBar;
class QSettings;
class QSplitter;
class QTableView;
class RecoveryWiring;
class RepeatsDialog;
class SearchBar;
class TreePane;

// Tarnel Explorer's one window: a search bar over the games found in the open
// file, and the chosen game below. It puts the parts together: the search and
// the work on the games listed (work/), the panes, the menus, the bookmarks
// and annotation. Whatever reads the file runs in the background.
class ExplorerWindow : public QMainWindow {
    Q_OBJECT
public:
    ExplorerWindow(QSettings& settings, Prompts& prompts);

    // Opens a PGN file and lists its games that meet the search bar's fields.
    void openFile(const QString& path);
    // Runs the search bar's search on the open file.
    void search();
    // The same, for the games whose main line reaches the board's position;
    // a game chosen then opens at that position.
    void findGamesWithPosition();
    // Lists exactly the games of the list that one player of the players table played.
    void listGamesOf(const players::Player& player);
    void stopSearch();
    // The window's size the first time, on a screen with this much room for windows.
    static QSize firstSize(const QSize& available);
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
    bool annotating() const;

    const QString& file() const { return file_; }
    GamesModel* games() const { return model_; }
    QTableView* table() const { return table_; }
    GamePane* gamePane() const { return pane_; }
    SearchBar* searchBar() const { return searchBar_; }
    TreePane* tree() const { return tree_; }
    FileIndex* fileIndex() const { return index_; }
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
    const QList<Bookmark>& bookmarks() const;

    // The game shown is the user's to change (GamePane, EditMenu); these keep it.
    // A new game from the starting position, or another without a file (from a
    // position set up, or pasted), once the game shown may go; false when it stays.
    void newGame();
    bool showNewGame(chess::Game game);
    // At the start: the changes an earlier run did not save, offered back (RecoveryWiring).
    void offerRecovery();
    RecoveryWiring* recovery() const { return recovery_; }
    // Saves the game in its own file, in place; as a new file; at the end of a file.
    void saveGame();
    void saveGameAs();
    void appendGameToFile();
    GameSaving* saving() const { return saving_; }
    // A line in the status bar.
    void say(const QString& text) { setStatus(text); }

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
    void setUpIndex();
    void connectSearch();
    void connectPanes();
    void connectWork();
    void restoreSettings();
    void showRow(int row);
    // Opens a file once the game shown may go.
    void openSettled(const QString& path);
    // The row of the game shown, or none; the game is not listed when new.
    QModelIndex rowShown() const;
    // The file listed, and a mark when the game shown has changes not saved.
    void updateTitle();
    void gameSavedInPlace(const SavedGame& saved, const GameOrigin& before);
    void showGameAt(const pgn_scan::GameRecord& record);
    void showLoaded(LoadedGame loaded);
    // The game brought back, as one change of the game shown.
    void showRecovered(chess::Game game);
    // A bookmark's game, found in its file.
    void showLocated(const Bookmark& bookmark, const pgn_scan::GameRecord& game);
    void searchDone(const GameSearch::Summary& summary);
    // The columns as wide as their values, within the list's width where they can be.
    void sizeColumnsToList();
    void runSearch(const std::optional<chess::Position>& position);
    // The tree of the board's position over the games listed, when the tree is shown.
    void updateTree();
    void setTreeShown(bool on);
    // Stops the work on the games listed, which another search replaces.
    void forgetList();
    void repeatsEnded();
    void setStatus(const QString& text);
    void setProgress(qint64 done, qint64 total);

    QSettings& settings_;
    Prompts& prompts_;
    QString file_;
    FileStamp searchedStamp_;                     // the file as it was when last searched
    std::optional<pgn_text::Encoding> encoding_;  // how the last search read it
    SearchBar* searchBar_;
    ListedGames* listed_;  // what comes of the games listed; the model shows their openings
    GamesModel* model_;
    QTableView* table_;
    GamePane* pane_;
    TreePane* tree_;
    QSplitter* split_;      // the list above the game
    QSplitter* gameSplit_;  // the game beside the tree
    QLabel* status_;
    QProgressBar* progress_;
    AnalysisPane* analysis_;
    QSplitter* sideSplit_;  // the tree above the engine's lines
    PlayersDialog* players_ = nullptr;
    RepeatsDialog* repeatsDialog_ = nullptr;
    ExplorerMenus* menus_;
    BookmarksMenu* bookmarks_;
    AnnotateWiring* annotate_;
    GameSaving* saving_;
    RecoveryWiring* recovery_;
    FileIndex* index_;  // a large file's, for the tree and the search by position
    QLabel* indexing_;  // its build's progress
    bool keepingRow_ = false;  // the shown game's row is made current again: no game to load
    QTimer treeDue_;                                 // gathers the steps of a quick run of moves into one new tree
    std::optional<chess::Position> positionSought_;  // of the search the list shows
    bool sizeColumnsToFile_ = false;                 // the first search of a file opened fits the columns
    bool exportAfterRepeats_ = false;
    QString exportSummary_;
    GameSearch search_;
    BackgroundJob<LoadedGame> loading_;
    std::optional<pgn_scan::GameRecord> shownRecord_;  // the game being loaded or shown
    std::optional<chess::Game> restoring_;             // brought back over the game being loaded
};
