// The position index on a large file, each figure beside its anchor from
// the same run: the build's speed beside a plain read and the scan of the
// same file, the index's size beside the file's, a tree step and a position
// search warm and cold beside the same asks answered by the scan, and the
// build's peak memory. Run by hand, not by the tests:
//
//   tarnel_index_bench [--size-mb N | --db FILE] [--depths 16,20,24,28]
//
// Without --db it writes about N MB (default 5000) of copies of the test
// games into a temporary folder and removes them afterwards. --depths also
// builds the index of a 500 MB file at each depth given: its size, its
// speed and how many sample positions it answers without the scan.

#include "lib/chess/GameReader.h"
#include "lib/position_index/IndexBuilder.h"
#include "lib/position_index/PositionIndex.h"
#include "lib/positions/PositionTarget.h"
#include "testing/BenchDatabase.h"
#include "testing/TempFolder.h"
#include "testing/TestData.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kFind = TARNEL_TREE_DIR "/tools/tarnel-find";
const std::string kIndex = TARNEL_TREE_DIR "/tools/tarnel-index";
// A tree step and a position search within the depth: the Najdorf (10
// plies) and its English Attack (15 plies, 9 games of the test games).
const char* const kTreeMoves = "e4 c5 Nf3 d6 d4 cxd4 Nxd4 Nf6 Nc3 a6";
const char* const kSearchMoves = "e4 c5 Nf3 d6 d4 cxd4 Nxd4 Nf6 Nc3 a6 Be3 e5 Nb3 Be6 f3";

struct ChildTime {
    double seconds = 0;
    double cpuSeconds = 0;  // user and system, every thread: what the run costs a shared machine
    long peakKb = 0;        // the child's largest resident set
    int status = -1;
};

// Runs a program with its output to `out`, as a user's shell would, and times it.
ChildTime runTimed(const std::vector<std::string>& args, const std::string& out)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int raw = 0;
    rusage usage{};
    ::wait4(pid, &raw, 0, &usage);
    ChildTime time;
    time.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    time.peakKb = usage.ru_maxrss;
    time.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    time.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return time;
}

double bestOf(int runs, const std::vector<std::string>& args, const std::string& out)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i)
        best = std::min(best, runTimed(args, out).seconds);
    return best;
}

// Empties the page cache (root only): the next reads come from the disk.
bool dropCaches()
{
    ::sync();
    std::ofstream drop("/proc/sys/vm/drop_caches");
    return bool(drop << "3\n" << std::flush);
}

std::uint64_t lines(const std::string& path)
{
    std::ifstream in(path);
    std::uint64_t count = 0;
    for (std::string line; std::getline(in, line);)
        ++count;
    return count;
}

// Positions of the test games at several plies, to ask an index of each depth.
std::vector<chess::Position> samplePositions(int perPly, const std::vector<int>& plies)
{
    std::vector<chess::Position> positions;
    const std::string text = testkit::readFile(testkit::sourceFile("twic0920.pgn"));  // the reader keeps a view of it
    chess::GameReader reader(text);
    chess::Game game;
    std::vector<int> found(plies.size(), 0);
    while (reader.next(game)) {
        const std::vector<int> line = game.mainLine();
        for (std::size_t i = 0; i < plies.size(); ++i)
            if (found[i] < perPly && int(line.size()) > plies[i]) {
                positions.push_back(game.nodes[std::size_t(line[std::size_t(plies[i])])].position);
                ++found[i];
            }
    }
    return positions;
}

void depthSweep(const std::string& depths, const fs::path& folder)
{
    const std::string file = (folder / "sweep.pgn").string();
    std::string error;
    if (!testkit::writeBenchDatabase(file, 48, true, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(1);
    }
    const double mb = double(fs::file_size(file)) / 1e6;
    const std::vector<int> plies = {8, 12, 16, 20, 24, 28};
    const std::vector<chess::Position> sample = samplePositions(20, plies);
    std::printf("\ndepth sweep on %.0f MB: index size, build speed, and of %zu positions (%zu at each of plies "
                "8..28) how many the index answers without the scan, and its mean time for them\n",
                mb, sample.size(), sample.size() / plies.size());
    std::printf("  depth  size/PGN  build MB/s  answered alone  mean ms\n");
    for (std::size_t at = 0; at <= depths.size();) {
        const std::size_t comma = std::min(depths.find(',', at), depths.size());
        const int depth = std::atoi(depths.substr(at, comma - at).c_str());
        at = comma + 1;
        ::setenv("XDG_CACHE_HOME", (folder / ("depth" + std::to_string(depth))).c_str(), 1);
        position_index::BuildOptions options;
        options.depth = depth;
        const auto start = Clock::now();
        const position_index::BuildResult built = position_index::buildIndex(file, options);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (built.outcome != position_index::BuildResult::Outcome::Built) {
            std::fprintf(stderr, "depth %d: %s\n", depth, built.error.c_str());
            continue;
        }
        const std::optional<position_index::PositionIndex> index = position_index::PositionIndex::openFresh(file);
        int alone = 0;
        const auto asked = Clock::now();
        for (const chess::Position& position : sample)
            alone += index && index->tree(position).has_value();
        const double ms = std::chrono::duration<double>(Clock::now() - asked).count() * 1000 / double(sample.size());
        std::printf("  %5d  %8.3f  %10.0f  %7d of %zu  %7.2f\n", depth, double(fs::file_size(built.indexPath)) / 1e6 / mb,
                    mb / seconds, alone, sample.size(), ms);
        std::fflush(stdout);
        fs::remove(built.indexPath);
    }
    fs::remove(file);
}

}  // namespace

int main(int argc, char** argv)
{
    std::uint64_t sizeMb = 5000;
    std::string database, depths;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--size-mb") == 0)
            sizeMb = std::strtoull(argv[i + 1], nullptr, 10);
        else if (std::strcmp(argv[i], "--db") == 0)
            database = argv[i + 1];
        else if (std::strcmp(argv[i], "--depths") == 0)
            depths = argv[i + 1];
    }
    TempFolder folder;
    ::setenv("XDG_CACHE_HOME", (folder.path() / "cache").c_str(), 1);
    if (database.empty()) {
        database = (folder.path() / "games.pgn").string();
        const int copies = int(std::max<std::uint64_t>(1, sizeMb * 1000000 / fs::file_size(testkit::bookRealFile())));
        std::printf("writing %d copies of the test games...\n", copies);
        std::fflush(stdout);
        std::string error;
        if (!testkit::writeBenchDatabase(database, copies, true, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    const std::string out = (folder.path() / "out").string();
    const double mb = double(fs::file_size(database)) / 1e6;
    std::printf("file: %.0f MB; %u cores\n\n", mb, std::thread::hardware_concurrency());

    // Building, beside a plain read and the scan's --tree of the same file.
    const auto read = Clock::now();
    testkit::plainRead(database);
    const double readSeconds = std::chrono::duration<double>(Clock::now() - read).count();
    const ChildTime build = runTimed({kIndex, "--quiet", database}, out);
    if (build.status != 0) {
        std::fprintf(stderr, "tarnel-index failed\n");
        return 1;
    }
    const ChildTime scanTree = runTimed({kFind, "--no-index", "--tree", "--moves", kTreeMoves, database}, out + ".scan");
    const ChildTime scanSearch =
        runTimed({kFind, "--no-index", "--moves", kSearchMoves, database}, out + ".scansearch");
    const std::optional<position_index::PositionIndex> index = position_index::PositionIndex::openFresh(database);
    double indexMb = 0;
    for (const auto& entry : fs::directory_iterator(folder.path() / "cache" / "tarnel" / "index"))
        indexMb += double(entry.file_size()) / 1e6;
    std::printf("build          %7.1f MB/s  (%.1f s; CPU %.1f s, %.1f ms a MB)   beside: plain read %.0f MB/s, scan --tree "
                "%.1f MB/s (%.1f s)   goal >= 80 MB/s\n",
                mb / build.seconds, build.seconds, build.cpuSeconds, build.cpuSeconds * 1000 / mb, mb / readSeconds,
                mb / scanTree.seconds, scanTree.seconds);
    std::printf("build memory   %7.0f MB peak resident                                  goal < 500 MB\n",
                double(build.peakKb) / 1024);
    std::printf("index size     %7.3f of the PGN (%.1f MB of %.0f MB, %llu games)           goal <= 0.5\n",
                indexMb / mb, indexMb, mb, static_cast<unsigned long long>(index ? index->gameCount() : 0));

    // Asks within the depth, warm (best of 5, the program started each time) and cold.
    struct Ask {
        const char* what;
        std::vector<std::string> args;
        double scanSeconds;
    };
    const std::vector<Ask> asks = {
        {"tree step (ply 10)", {kFind, "--tree", "--moves", kTreeMoves, database}, scanTree.seconds},
        {"position search (ply 15)", {kFind, "--moves", kSearchMoves, database}, scanSearch.seconds},
    };
    for (const Ask& ask : asks) {
        const double warm = bestOf(5, ask.args, out);
        const std::uint64_t found = lines(out);
        const bool cold = dropCaches();
        const double coldSeconds = runTimed(ask.args, out).seconds;
        std::printf("%-24s warm %7.1f ms, %s %7.1f ms (%llu lines)   beside: the scan %.1f s"
                    "   goals < 50 ms warm, < 200 ms cold\n",
                    ask.what, warm * 1000, cold ? "cold" : "NOT cold (not root)", coldSeconds * 1000,
                    static_cast<unsigned long long>(found), ask.scanSeconds);
    }
    const bool sameTree = testkit::readFile(out + ".scan") == [&] {
        runTimed(asks[0].args, out);
        return testkit::readFile(out);
    }();
    std::printf("the index's tree is the scan's: %s\n", sameTree ? "yes" : "NO");
    if (!depths.empty())
        depthSweep(depths, folder.path());
    return 0;
}
