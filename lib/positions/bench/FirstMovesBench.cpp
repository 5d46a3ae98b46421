// A step of the opening tree over every game of a file, as the explorer takes
// one: each game's text read again with a PositionFinder (its texts already in
// memory, so this side is if anything too fast), beside the count from the
// games' kept first moves, same run, one thread each; and what keeping them
// costs. Both trees are compared.
//
//   tarnel_first_moves_bench [--db FILE | --copies N]
//
// Without --db it builds N (default 9, about 94 MB) copies of the test games.

#include "lib/chess/GameReader.h"
#include "lib/pgn_scan/PgnScan.h"
#include "lib/positions/FirstMoves.h"
#include "lib/positions/OpeningTree.h"
#include "lib/positions/PositionFinder.h"
#include "testing/BenchDatabase.h"
#include "testing/BenchTiming.h"
#include "testing/TempFolder.h"
#include "testing/TestData.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

struct Place {
    std::uint64_t offset, length;
};

// The position at `ply` of the first game of the file that gets that far.
chess::Position positionAtPly(const std::string& text, int ply)
{
    chess::GameReader reader(std::string_view(text).substr(0, 4 << 20));
    chess::Game game;
    while (reader.next(game)) {
        const std::vector<int> line = game.mainLine();
        if (!game.error && int(line.size()) > ply && game.tag("FEN").empty())
            return game.nodes[std::size_t(line[std::size_t(ply)])].position;
    }
    return chess::Position::starting();
}

}  // namespace

int main(int argc, char** argv)
{
    // Nine copies unless the command line says otherwise: what it gives comes later and wins.
    char copies[] = "--copies", nine[] = "9";
    std::vector<char*> args = {argv[0], copies, nine};
    args.insert(args.end(), argv + 1, argv + argc);
    TempFolder folder;
    const std::string database = testkit::benchDatabaseFromArguments(int(args.size()), args.data(), folder.path());
    const std::string text = testkit::readFile(database);
    std::vector<Place> places;
    pgn_scan::scanFile(database, {}, [&](const pgn_scan::GameRecord& game) { places.push_back({game.offset, game.length}); });
    const auto gameText = [&](const Place& place) { return std::string_view(text).substr(place.offset, place.length); };

    const auto start = std::chrono::steady_clock::now();
    positions::FirstMoves kept;
    for (const Place& place : places)
        kept.add(gameText(place));
    kept.shrink();
    const double keepSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: %.1f MB, %zu games; their first %d plies kept in %.2f s: %.1f MB, %.0f bytes a game "
                "(so as many MB for a million games)\n\n",
                testkit::baseName(database).c_str(), double(text.size()) / 1e6, places.size(),
                positions::FirstMoves::kPlies, keepSeconds, double(kept.memory()) / 1e6,
                double(kept.memory()) / double(places.size()));

    struct Step {
        const char* what;
        chess::Position position;
    };
    std::string error;
    const Step steps[] = {
        {"the start", chess::Position::starting()},
        {"1. e4", *positions::positionAfter("e4", &error)},
        {"1. e4 c5", *positions::positionAfter("e4 c5", &error)},
        {"1. d4 Nf6 2. c4", *positions::positionAfter("d4 Nf6 c4", &error)},
        {"1. Nf3 Nf6 2. c4 e6 3. Nc3 d5 4. d4", *positions::positionAfter("Nf3 Nf6 c4 e6 Nc3 d5 d4", &error)},
        {"the Najdorf, ply 10", *positions::positionAfter("e4 c5 Nf3 d6 d4 cxd4 Nxd4 Nf6 Nc3 a6", &error)},
        {"ply 30 of the first long game", positionAtPly(text, 30)},
        {"ply 50 of the first long game", positionAtPly(text, 50)},
    };
    std::printf("%-38s %10s %10s %8s %9s %s\n", "tree step", "text (ms)", "kept (ms)", "ratio", "games", "read again");
    for (const Step& step : steps) {
        positions::OpeningTree byText(step.position.sideToMove()), byKept(step.position.sideToMove());
        std::uint64_t reachedByText = 0;
        std::size_t readAgain = 0;
        const std::vector<double> times = testkit::bestInTurns(
            {[&] {
                 byText = positions::OpeningTree(step.position.sideToMove());
                 reachedByText = 0;
                 positions::PositionFinder finder{positions::PositionTarget(step.position)};
                 for (const Place& place : places) {
                     const positions::PositionHit hit = finder.find(gameText(place));
                     if (hit.reached) {
                         byText.add(hit, gameText(place));
                         ++reachedByText;
                     }
                 }
             },
             [&] {
                 byKept = positions::OpeningTree(step.position.sideToMove());
                 positions::FirstMovesTree counter(kept, step.position);
                 std::vector<std::size_t> toRead;
                 counter.count(0, places.size(), byKept, toRead);
                 positions::PositionFinder finder{positions::PositionTarget(step.position)};
                 for (const std::size_t game : toRead) {
                     const positions::PositionHit hit = finder.find(gameText(places[game]));
                     if (hit.reached)
                         byKept.add(hit, gameText(places[game]));
                 }
                 readAgain = toRead.size();
             }},
            3);
        const bool same = positions::treeJson(byText.lines()) == positions::treeJson(byKept.lines());
        std::printf("%-38s %10.1f %10.1f %8.1f %9llu %zu%s\n", step.what, times[0] * 1e3, times[1] * 1e3,
                    times[0] / times[1], static_cast<unsigned long long>(reachedByText), readAgain,
                    same ? "" : "  TREES DIFFER");
    }
    return 0;
}
