// How the explorer's window keeps up with a large file: time from Enter to the
// first row and to the end of a player search, the longest stall of the event
// loop meanwhile, memory with the rows listed, the opening tree over every
// game as the board moves, and the time to show a long game with variations.
// Run by hand:
//   explorer_bench [--db FILE] [--copies N] [--player NAME]
// Without --db, N copies (default 50, about 530 MB) of the test games
// are written by the project's own builder to a temporary folder.
#include "lib/chess/GameWriter.h"
#include "lib/chess/San.h"
#include "programs/explorer/window/ExplorerWindow.h"
#include "programs/explorer/logic/GameLoader.h"
#include "programs/explorer/window/GamePane.h"
#include "programs/explorer/window/GamesModel.h"
#include "programs/explorer/window/PlayersDialog.h"
#include "programs/explorer/window/Prompts.h"
#include "programs/explorer/window/RepeatsDialog.h"
#include "programs/explorer/window/SearchBar.h"
#include "programs/explorer/window/TreePane.h"
#include "programs/explorer/bench/SilentPrompts.h"
#include "programs/explorer/bench/StallProbe.h"
#include "testing/BenchDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <sys/resource.h>
#include <unistd.h>

namespace {

double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / 1048576.0 : 0;
}

double peakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// A game of `plies` random legal moves with a five-move variation at every
// tenth move, written as PGN.
QByteArray longGame(int plies)
{
    std::mt19937 random(2026);
    chess::Game game;
    game.tags = {{"Event", "Bench"}, {"Site", "?"},           {"Date", "2026.12.12"},
                 {"Round", "1"},     {"White", "Long, Game"}, {"Black", "With, Variations"},
                 {"Result", "*"}};
    game.result = "*";
    const auto randomMove = [&](const chess::Position& position) -> std::optional<chess::Move> {
        const auto moves = position.legalMoves();
        if (moves.empty())
            return std::nullopt;
        return moves[random() % moves.size()];
    };
    int node = 0;
    for (int ply = 0; ply < plies; ++ply) {
        const auto move = randomMove(game.nodes[std::size_t(node)].position);
        if (!move)
            break;
        const int next = game.addMove(node, *move);
        if (ply % 10 == 9) {
            int side = node;
            for (int i = 0; i < 5; ++i) {
                const auto alternative = randomMove(game.nodes[std::size_t(side)].position);
                if (!alternative)
                    break;
                side = game.addMove(side, *alternative);
            }
        }
        node = next;
    }
    return QByteArray::fromStdString(chess::writeGame(game));
}

struct TreeFigures {
    double ms = 0, longestStallMs = 0;
};

// From a step of the board to the tree of the new position, complete.
TreeFigures timeTree(ExplorerWindow& window, const std::function<void()>& step)
{
    QSignalSpy done(window.tree(), &TreePane::treeFinished);
    StallProbe stalls;
    QElapsedTimer clock;
    clock.start();
    step();
    done.wait(600000);
    return {clock.nsecsElapsed() / 1e6, stalls.longestMs};
}

struct SearchFigures {
    double firstRowMs = -1, endMs = 0, longestStallMs = 0;
    int rows = 0;
};

// Runs the window's search as Enter does and watches the event loop meanwhile.
SearchFigures timeSearch(ExplorerWindow& window, const QString& file)
{
    SearchFigures figures;
    QElapsedTimer clock;
    const auto firstRows = QObject::connect(window.games(), &QAbstractItemModel::rowsInserted, [&] {
        if (figures.firstRowMs < 0)
            figures.firstRowMs = clock.nsecsElapsed() / 1e6;
    });
    QSignalSpy done(&window, &ExplorerWindow::searchFinished);
    clock.start();
    StallProbe stalls;
    if (window.file() == file)
        window.search();
    else
        window.openFile(file);
    done.wait(600000);
    figures.endMs = clock.nsecsElapsed() / 1e6;
    figures.longestStallMs = stalls.longestMs;
    QObject::disconnect(firstRows);
    figures.rows = window.games()->rowCount();
    return figures;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString database, player = QStringLiteral("Carlsen");
    int copies = 50;
    const QStringList arguments = app.arguments();
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == "--db")
            database = arguments[i + 1];
        else if (arguments[i] == "--copies")
            copies = arguments[i + 1].toInt();
        else if (arguments[i] == "--player")
            player = arguments[i + 1];
    }
    QTemporaryDir folder;
    if (database.isEmpty()) {
        database = folder.filePath(QStringLiteral("book.pgn"));
        std::printf("building %d copies of the test games ...\n", copies);
        std::string error;
        if (!testkit::writeBenchDatabase(database.toStdString(), copies, true, error))
            return std::fprintf(stderr, "cannot build the database: %s\n", error.c_str()), 1;
    }
    const double megabytes = double(QFile(database).size()) / 1e6;
    std::printf("database: %.0f MB\n", megabytes);

    QSettings settings(folder.filePath(QStringLiteral("bench.conf")), QSettings::IniFormat);
    SilentPrompts prompts;
    ExplorerWindow window(settings, prompts);
    window.resize(1200, 900);
    window.show();

    // Warm the file into the page cache, as a second search finds it.
    SearchFields fields;
    fields.player = player;
    window.searchBar()->setFields(fields);
    timeSearch(window, database);
    const double before = residentMb();
    const SearchFigures search = timeSearch(window, database);
    const double listed = residentMb();
    window.searchBar()->setFields({});
    const SearchFigures all = timeSearch(window, database);

    // MB per millisecond is GB per second.
    std::printf("player \"%s\": %d of %d games (%.1f%%); first row after %.1f ms, all after %.0f ms (%.2f GB/s); "
                "longest event-loop stall %.1f ms (goal < 50)\n",
                qPrintable(player), search.rows, all.rows, 100.0 * search.rows / std::max(1, all.rows),
                search.firstRowMs, search.endMs, megabytes / search.endMs, search.longestStallMs);
    std::printf("memory: %.0f MB resident with those %d rows listed (%.0f MB before the search) (goal < 150)\n", listed,
                search.rows, before);
    std::printf("every game: %d rows after %.0f ms, longest stall %.1f ms; %.0f MB resident, peak %.0f MB\n", all.rows,
                all.endMs, all.longestStallMs, residentMb(), peakMb());

    // The players of every game, each spelling in its player's entry.
    {
        QElapsedTimer clock;
        clock.start();
        PlayersDialog* players = window.showPlayers();
        QCoreApplication::processEvents();
        std::printf("players table of every game: %d players in %.0f ms (goal < 1500); %.0f MB resident (goal < 200)\n",
                    players->shownRows(), clock.nsecsElapsed() / 1e6, residentMb());
        players->hide();
    }
    // The games that repeat one another, over every game.
    {
        QSignalSpy found(&window, &ExplorerWindow::duplicatesFound);
        StallProbe stalls;
        QElapsedTimer clock;
        clock.start();
        window.findDuplicates()->hide();
        found.wait(600000);
        std::printf("duplicates of every game: %.0f ms, longest stall %.1f ms; %.0f MB resident\n",
                    clock.nsecsElapsed() / 1e6, stalls.longestMs, residentMb());
    }
    // A player's name understood in every spelling against a plain prefix.
    {
        SearchFields names;
        names.player = player;
        SearchFields prefix = names;
        prefix.playerNames = false;
        window.searchBar()->setFields(prefix);
        const SearchFigures plain = timeSearch(window, database);
        window.searchBar()->setFields(names);
        const SearchFigures understood = timeSearch(window, database);
        std::printf("player \"%s\", names understood: %d games in %.0f ms; as a plain prefix %d games in %.0f ms; "
                    "ratio %.2f (goal < 1.5)\n",
                    qPrintable(player), understood.rows, understood.endMs, plain.rows, plain.endMs,
                    understood.endMs / plain.endMs);
        window.searchBar()->setFields({});
        timeSearch(window, database);
    }

    // The opening tree over every game: of the start, then after each move played on the board.
    const TreeFigures start = timeTree(window, [&] { window.gamePane()->toStart(); });
    std::printf("tree of the start over every game: %.0f ms (goal < 2000), longest stall %.1f ms\n", start.ms,
                start.longestStallMs);
    double slowestMove = 0, longestStall = 0;
    for (const char* san : {"e4", "c5", "Nf3", "d6", "d4", "cxd4", "Nxd4", "Nf6", "Nc3", "a6"}) {
        const TreeFigures step = timeTree(
            window, [&] { window.gamePane()->playMove(*chess::parseSan(window.gamePane()->currentPosition(), san)); });
        slowestMove = std::max(slowestMove, step.ms);
        longestStall = std::max(longestStall, step.longestStallMs);
    }
    std::printf("tree after each move of 1.e4 c5 ... 5...a6: slowest %.0f ms (goal < 300), longest stall %.1f ms "
                "(goal < 50); %.0f MB resident, peak %.0f MB (goal < 400)\n",
                slowestMove, longestStall, residentMb(), peakMb());

    // A long game with variations, chosen from the list as a click does.
    const QString longFile = folder.filePath(QStringLiteral("long.pgn"));
    QFile out(longFile);
    if (!out.open(QIODevice::WriteOnly))
        return 1;
    out.write(longGame(600));
    out.close();
    timeSearch(window, longFile);
    std::vector<double> shows;
    for (int run = 0; run < 9; ++run) {
        window.table()->clearSelection();
        window.table()->setCurrentIndex({});
        QSignalSpy shown(&window, &ExplorerWindow::gameShown);
        QElapsedTimer clock;
        clock.start();
        window.table()->setCurrentIndex(window.games()->index(0, 0));
        shown.wait(10000);
        window.gamePane()->repaint();
        shows.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::sort(shows.begin(), shows.end());
    std::vector<double> reads;
    for (int run = 0; run < 9; ++run) {
        QElapsedTimer clock;
        clock.start();
        loadGame(longFile, FileStamp::of(longFile), window.games()->games().place(0), std::nullopt);
        reads.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::sort(reads.begin(), reads.end());
    const chess::Game& shownGame = window.gamePane()->game();
    std::printf("a game of %zu half-moves and %zu nodes with variations: shown in %.1f ms, of which reading it %.1f ms "
                "(medians of %zu; goal < 20)\n",
                shownGame.mainLine().size() - 1, shownGame.nodes.size() - 1, shows[shows.size() / 2],
                reads[reads.size() / 2], shows.size());
    return 0;
}
