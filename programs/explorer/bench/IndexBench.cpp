// The explorer's tree on a large file once indexed: the index built in the
// background as the explorer builds it, then each step of 1.e4 c5 ... 5...a6
// answered by the tree's job from the index, over every game and over one
// player's games, beside the same step reading the games; the games with a
// position found from the index beside the scan; and how soon a build
// stopped halfway lets go.
// Run by hand:
//   explorer_index_bench [--db FILE | --copies N]
// Without --db, N copies (default 50, about 530 MB) of the test games are
// written to a temporary folder; the index goes to a cache folder of its own.
#include "programs/explorer/logic/FileIndex.h"
#include "programs/explorer/logic/GameSearch.h"
#include "programs/explorer/logic/SearchFields.h"
#include "programs/explorer/logic/TreeWork.h"

#include "lib/pgn_scan/PgnScan.h"
#include "lib/positions/PositionTarget.h"
#include "testing/BenchDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

std::shared_ptr<const ListSnapshot> listed(const QString& path, const SearchFields& fields)
{
    pgn_scan::Query query;
    QString error;
    fields.toQuery(query, error);
    ListSnapshot list{path, FileStamp::of(path), {}};
    pgn_scan::scanFile(path.toStdString(), query, [&](const pgn_scan::GameRecord& game) {
        list.places.push_back({game.offset, game.length});
    });
    return std::make_shared<const ListSnapshot>(std::move(list));
}

struct Step {
    double ms = 0;
    TreeProgress tree;
};

// One tree of the pane's job, from its start to its last result.
Step treeStep(const ListSnapshot& list, const chess::Position& position, bool indexed)
{
    JobOptions options;
    options.helpers = 1;
    BackgroundJob<TreeProgress> job(options);
    Step step;
    QEventLoop loop;
    job.onResult([&](TreeProgress progress) { step.tree = std::move(progress); });
    job.onFinished([&] { loop.quit(); });
    QElapsedTimer clock;
    clock.start();
    job.start([&](JobRun<TreeProgress>& run) { buildTree(run, list, position, nullptr, indexed); });
    loop.exec();
    step.ms = double(clock.nsecsElapsed()) / 1e6;
    return step;
}

// The slowest of the steps from the start through the line, each its best of three.
double slowestStep(const ListSnapshot& list, const std::vector<chess::Position>& line, int& fromIndex)
{
    double slowest = 0;
    fromIndex = 0;
    for (const chess::Position& position : line) {
        double best = 1e30;
        for (int run = 0; run < 3; ++run) {
            const Step step = treeStep(list, position, true);
            best = std::min(best, step.ms);
            fromIndex += run == 0 && step.tree.fromIndex;
        }
        slowest = std::max(slowest, best);
    }
    return slowest;
}

struct Search {
    double ms = 0;
    GameSearch::Summary summary;
};

Search searchFor(const QString& path, const chess::Position& position, bool indexed)
{
    GameSearch search;
    Search done;
    QEventLoop loop;
    QObject::connect(&search, &GameSearch::finished, [&](const GameSearch::Summary& summary) {
        done.summary = summary;
        loop.quit();
    });
    QElapsedTimer clock;
    clock.start();
    search.start(path, {}, position, indexed);
    loop.exec();
    done.ms = double(clock.nsecsElapsed()) / 1e6;
    return done;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const QString path =
        QString::fromStdString(testkit::benchDatabaseFromArguments(argc, argv, folder.path().toStdString()));
    const QString cache = folder.filePath(QStringLiteral("cache"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
    const std::shared_ptr<const ListSnapshot> every = listed(path, {});
    SearchFields carlsen;
    carlsen.player = QStringLiteral("Carlsen");
    const std::shared_ptr<const ListSnapshot> his = listed(path, carlsen);
    const double megabytes = double(every->searched.identity.size) / 1e6;
    std::printf("database: %.0f MB, %zu games, of them %zu of Carlsen\n", megabytes, every->places.size(),
                his->places.size());

    // Built as the window has it built the first time a tree is asked.
    FileIndex index;
    if (every->searched.identity.size < kIndexedFileSize) {
        std::printf("(below the %llu MB from which the explorer indexes a file: indexed all the same)\n",
                    static_cast<unsigned long long>(kIndexedFileSize >> 20));
        index.setIndexedFileSize(0);
    }
    {
        QEventLoop loop;
        QObject::connect(&index, &FileIndex::ready, &loop, &QEventLoop::quit);
        QObject::connect(&index, &FileIndex::failed, [&](const QString& message) {
            std::fprintf(stderr, "%s\n", qPrintable(message));
            std::exit(1);
        });
        QElapsedTimer clock;
        clock.start();
        index.usable(path, every->searched);
        loop.exec();
        std::printf("index built in %.1f s (%.0f MB/s)\n", double(clock.nsecsElapsed()) / 1e9,
                    megabytes / (double(clock.nsecsElapsed()) / 1e9));
    }

    std::vector<chess::Position> line = {chess::Position::starting()};
    std::string moves;
    for (const char* san : {"e4", "c5", "Nf3", "d6", "d4", "cxd4", "Nxd4", "Nf6", "Nc3", "a6"}) {
        moves += std::string(moves.empty() ? "" : " ") + san;
        line.push_back(*positions::positionAfter(moves, nullptr));
    }
    int fromIndex = 0;
    const double everyGame = slowestStep(*every, line, fromIndex);
    std::printf("tree step from the index over every game, start to 5...a6: slowest %.1f ms (goal < 100); "
                "%d of %zu from the index\n",
                everyGame, fromIndex, line.size());
    const double hisGames = slowestStep(*his, line, fromIndex);
    std::printf("the same over Carlsen's %zu games: slowest %.1f ms; %d of %zu from the index\n", his->places.size(),
                hisGames, fromIndex, line.size());
    // Reading the games instead, as before the index (its first moves not kept yet).
    for (const ListSnapshot* list : {every.get(), his.get()}) {
        const Step readStart = treeStep(*list, line.front(), false), readLast = treeStep(*list, line.back(), false);
        const Step indexedStart = treeStep(*list, line.front(), true), indexedLast = treeStep(*list, line.back(), true);
        const bool agree = positions::treeJson(readStart.tree.lines) == positions::treeJson(indexedStart.tree.lines) &&
                           positions::treeJson(readLast.tree.lines) == positions::treeJson(indexedLast.tree.lines);
        std::printf("reading the %zu games instead: the start %.0f ms, 5...a6 %.0f ms; the trees %s\n",
                    list->places.size(), readStart.ms, readLast.ms, agree ? "agree" : "DIFFER");
    }

    const Search scanned = searchFor(path, line.back(), false), found = searchFor(path, line.back(), true);
    std::printf("games through 5...a6 (Ctrl+Shift+P): %llu from the index in %.0f ms, %llu by the scan in %.0f ms\n",
                static_cast<unsigned long long>(found.summary.matches), found.ms,
                static_cast<unsigned long long>(scanned.summary.matches), scanned.ms);

    // A build stopped halfway, as closing the window stops it: the time the window waits for it.
    std::filesystem::remove_all(cache.toStdString());
    {
        auto again = std::make_unique<FileIndex>();
        again->setIndexedFileSize(0);
        double share = 0;
        QEventLoop loop;
        QObject::connect(again.get(), &FileIndex::progress, [&](qint64 done, qint64 total) {
            share = double(done) / double(std::max<qint64>(1, total));
            if (share >= 0.5)
                loop.quit();
        });
        again->usable(path, every->searched);
        loop.exec();
        QElapsedTimer clock;
        clock.start();
        again.reset();
        std::printf("a build stopped at %.0f%%: ended %.1f ms later\n", 100 * share,
                    double(clock.nsecsElapsed()) / 1e6);
    }
    return 0;
}
