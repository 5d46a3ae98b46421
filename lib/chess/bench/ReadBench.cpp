// Speed of reading every game of a large PGN file into games with legal
// moves, one core, beside pgn-extract parsing and checking the same file.
//
//   tarnel_chess_bench [--file FILE | --copies N]
//
// Without --file it builds N copies (default 10, about 100 MB) of the
// test games with the project's own builder in a temporary folder.
#include "lib/chess/GameReader.h"
#include "testing/BenchDatabase.h"
#include "testing/ExternalPrograms.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr int kRuns = 3;

double cpuSeconds(int who)
{
    struct rusage usage {};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           1e-6 * double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

// Best wall-clock and processor time of a few runs: on a shared machine the
// processor time says more. `who` is RUSAGE_SELF or RUSAGE_CHILDREN.
struct Timing {
    double wall = 1e30;
    double cpu = 1e30;
};

Timing best(int who, const std::function<void()>& work)
{
    Timing timing;
    for (int run = 0; run < kRuns; ++run) {
        const auto begin = Clock::now();
        const double cpuBegin = cpuSeconds(who);
        work();
        timing.wall = std::min(timing.wall, std::chrono::duration<double>(Clock::now() - begin).count());
        timing.cpu = std::min(timing.cpu, cpuSeconds(who) - cpuBegin);
    }
    return timing;
}

void report(const char* name, double megabytes, const Timing& timing)
{
    std::printf("%-18s %8.1f MB/s wall, %8.1f MB/s processor time  (best of %d)\n", name, megabytes / timing.wall,
                megabytes / timing.cpu, kRuns);
}

void buildFile(const fs::path& file, int copies)
{
    std::string error;
    if (!testkit::writeBenchDatabase(file.string(), copies, false, error)) {
        std::fprintf(stderr, "cannot build the file: %s\n", error.c_str());
        std::exit(1);
    }
}

// A field of /proc/self/status, in kB.
long statusKilobytes(const char* field)
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    char line[256];
    long value = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, field, std::strlen(field)) == 0)
            value = std::atol(line + std::strlen(field));
    std::fclose(status);
    return value;
}

struct Counts {
    long games = 0;
    long moves = 0;
    long faulty = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    std::string file;
    int copies = 10;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--file") && i + 1 < argc) {
            file = argv[++i];
        } else if (!std::strcmp(argv[i], "--copies") && i + 1 < argc) {
            copies = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: %s [--file FILE | --copies N]\n", argv[0]);
            return 2;
        }
    }
    fs::path folder;
    if (file.empty()) {
        folder = fs::temp_directory_path() / ("tarnel_chess_bench_" + std::to_string(getpid()));
        fs::create_directories(folder);
        file = (folder / "games.pgn").string();
        std::printf("building %d copies of the test games ...\n", copies);
        buildFile(file, copies);
    }

    const int fd = ::open(file.c_str(), O_RDONLY);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0 || info.st_size == 0) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return 1;
    }
    const auto size = std::size_t(info.st_size);
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped == MAP_FAILED) {
        std::perror("mmap");
        return 1;
    }
    const std::string_view text(static_cast<const char*>(mapped), size);
    const double megabytes = double(size) / 1e6;

    Counts counts;
    const Timing ours = best(RUSAGE_SELF, [&] {
        counts = Counts{};
        chess::GameReader reader(text);
        chess::Game game;
        while (reader.next(game)) {
            ++counts.games;
            counts.moves += long(game.nodes.size()) - 1;
            counts.faulty += game.error.has_value();
        }
    });
    std::printf("%.1f MB, %ld games, %ld moves, %ld with a fault\n", megabytes, counts.games, counts.moves,
                counts.faulty);
    report("chess::GameReader", megabytes, ours);
    // The mapped file's pages count in the resident size; the anonymous part
    // is what reading takes beside it (one game at a time, so it stays small).
    std::printf("memory             %8.1f MB not from the file; peak resident %.1f MB, where the pages of the mapped\n"
                "                   %.1f MB file count as they are read\n",
                double(statusKilobytes("RssAnon:")) / 1024, double(statusKilobytes("VmHWM:")) / 1024, megabytes);

    const std::string program = testkit::pgnExtractProgram();
    if (program.empty()) {
        std::printf("pgn-extract is not installed: no comparison\n");
    } else {
        // -r: parse every game and check every move, report faults, write no games.
        const std::string command = "'" + program + "' -r -s --quiet '" + file + "' >/dev/null 2>&1";
        const Timing theirs = best(RUSAGE_CHILDREN, [&] {
            if (std::system(command.c_str()) != 0)
                std::fprintf(stderr, "pgn-extract failed\n");
        });
        report("pgn-extract", megabytes, theirs);
        std::printf("ratio              %8.2f wall, %8.2f processor time  (ours / pgn-extract)\n",
                    theirs.wall / ours.wall, theirs.cpu / ours.cpu);
    }
    munmap(mapped, size);
    ::close(fd);
    if (!folder.empty())
        fs::remove_all(folder);
    return 0;
}
