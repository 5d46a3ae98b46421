// tarnel-annotate's speed: 100 real games at a fixed depth with one engine,
// then with one engine per core, in the same run.
//
//   tarnel_annotate_bench [--depth N] [--engine PATH]

#include "lib/chess/GameReader.h"
#include "tools/tarnel-annotate/AnnotateCommand.h"
#include "testing/ExternalPrograms.h"
#include "testing/TempFolder.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    engine::AnnotateCommandLine line;
    line.engine = testkit::stockfishProgram();
    line.depth = 10;
    // Options are read in name-value pairs; an unknown name is skipped together with its value,
    // and a trailing lone argument is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--depth")
            line.depth = std::stoi(argv[i + 1]);
        else if (std::string(argv[i]) == "--engine")
            line.engine = argv[i + 1];
    }
    if (line.engine.empty())
        return std::fprintf(stderr, "no engine: install stockfish or give --engine PATH\n"), 1;

    // The first 100 games of a collection of world championship matches.
    const std::string source = readWholeFile(TARNEL_TESTDATA_DIR "/sources/vanreek_world_matches.pgn");
    chess::GameReader reader(source);
    chess::Game game;
    std::size_t games = 0, plies = 0, end = 0;
    // The main-line plies of the first 100 games are the positions the rate below is measured
    // over.
    while (games < 100 && reader.next(game)) {
        ++games;
        plies += game.mainLine().size();
    }
    // If a 101st game exists, its offset cuts the text to exactly the first 100 games; otherwise
    // the whole file is used.
    if (reader.next(game))
        end = reader.gameOffset();
    TempFolder folder;
    line.input = folder.write("games.pgn", source.substr(0, end ? end : source.size()));
    line.outputPath = "/dev/null";
    std::printf("%zu games, %zu positions, depth %d, %s\n", games, plies, line.depth, line.engine.c_str());

    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    double seconds[2] = {};
    // The two timed runs share the same input and depth; only the engine count changes.
    for (const unsigned engines : {1u, cores}) {
        line.threads = int(engines);
        const auto start = std::chrono::steady_clock::now();
        // runAnnotate is called in-process with no progress bar and no interrupt flag; any failure
        // ends the bench with status 1.
        if (engine::runAnnotate(line, stderr, false, nullptr) != 0)
            return 1;
        seconds[engines == 1 ? 0 : 1] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%u engine%s: %.1f s (%.0f positions/s)\n", engines, engines == 1 ? "" : "s",
                    seconds[engines == 1 ? 0 : 1], double(plies) / seconds[engines == 1 ? 0 : 1]);
    }
    // Speed-up is the one-engine time over the many-engine time: 60 s and 10 s give 6.00x.
    std::printf("speed-up with %u engines: %.2fx (goal: near %ux)\n", cores, seconds[0] / seconds[1], cores);
    return 0;
}
