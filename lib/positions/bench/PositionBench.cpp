// Position search and the opening tree on a large database of real games,
// warm, beside pgn-extract -H (the same Polyglot key) on the same file.
//
//   tarnel_position_bench [--db FILE | --copies N]
//
// Without --db it builds N (default 50, about 530 MB) copies of the test games
// with the project's own builder in a temporary folder.

#include "lib/chess/GameReader.h"
#include "lib/chess/PolyglotKey.h"
#include "lib/positions/OpeningTree.h"
#include "lib/positions/PositionScan.h"
#include "testing/BenchDatabase.h"
#include "testing/BenchTiming.h"
#include "testing/ExternalPrograms.h"
#include "testing/TempFolder.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <sys/resource.h>

namespace {

// The position at `ply` of the first game of the file that gets that far.
chess::Position positionAtPly(const std::string& path, int ply)
{
    std::ifstream in(path, std::ios::binary);
    std::string head(4 << 20, '\0');
    in.read(head.data(), std::streamsize(head.size()));
    head.resize(std::size_t(in.gcount()));
    chess::GameReader reader(head);
    chess::Game game;
    while (reader.next(game)) {
        const std::vector<int> line = game.mainLine();
        if (!game.error && int(line.size()) > ply)
            return game.nodes[std::size_t(line[std::size_t(ply)])].position;
    }
    return chess::Position::starting();
}

struct Search {
    const char* what;
    chess::Position position;
    std::uint64_t found = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    TempFolder folder;
    const std::string database = testkit::benchDatabaseFromArguments(argc, argv, folder.path());
    const double mb = double(testkit::plainRead(database)) / 1e6;  // also warms the page cache
    std::printf("database: %.1f MB, warm; best of 3 runs\n\n", mb);

    std::string error;
    std::vector<Search> searches = {
        {"ply 10, the Najdorf", *positions::positionAfter("e4 c5 Nf3 d6 d4 cxd4 Nxd4 Nf6 Nc3 a6", &error)},
        {"ply 30 of the file's first game", positionAtPly(database, 30)},
    };
    std::vector<std::function<void()>> works;
    for (Search& search : searches)
        works.push_back([&] {
            search.found = 0;
            positions::scanForPosition(database, {}, positions::PositionTarget(search.position),
                                       [&](const pgn_scan::GameRecord&, const positions::PositionHit&) { ++search.found; });
        });
    std::size_t treeMoves = 0;
    works.push_back([&] {
        const chess::Position start = chess::Position::starting();
        positions::OpeningTree tree(start.sideToMove());
        positions::scanForPosition(database, {}, positions::PositionTarget(start),
                                   [&](const pgn_scan::GameRecord& game, const positions::PositionHit& hit) { tree.add(hit, game); });
        treeMoves = tree.lines().size();
    });
    const std::vector<double> times = testkit::bestInTurns(works, 3);

    const std::string extract = testkit::pgnExtractProgram();
    for (std::size_t i = 0; i < searches.size(); ++i) {
        std::printf("%-34s %8.0f ms %7.0f MB/s  %" PRIu64 " games\n", searches[i].what, times[i] * 1e3, mb / times[i],
                    searches[i].found);
        if (extract.empty())
            continue;
        char key[32];
        std::snprintf(key, sizeof key, "%016" PRIx64, chess::polyglotKey(searches[i].position));
        const std::string command = "'" + extract + "' -s -V -H" + key + " '" + database + "' >/dev/null 2>&1";
        const double theirs = testkit::bestInTurns({[&] { (void)std::system(command.c_str()); }}, 1)[0];
        std::printf("  pgn-extract -V -H%s   %8.0f ms %7.0f MB/s  ratio %.1f\n", key, theirs * 1e3, mb / theirs,
                    theirs / times[i]);
    }
    std::printf("%-34s %8.0f ms %7.0f MB/s  %zu moves\n", "tree of the start, every game", times.back() * 1e3,
                mb / times.back(), treeMoves);
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory: %.1f MB\n", double(usage.ru_maxrss) / 1024);
    return 0;
}
