// Throughput of Najdi_ on a large warm database against a plain read of the
// same file, and the cost of collecting 301 games by resumed calls.
//
//   tarnel_scan_bench [--db FILE | --copies N]
//
// Without --db it builds a database of N copies (default 50, about 520 MB) of
// the test games with the project's own builder in a temporary folder.
#include "lib/search_library/Najdi.h"
#include "lib/search_library/tests/DatabaseSandbox.h"
#include "testing/BenchDatabase.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Writes `copies` varied copies of the test games to `database`.
void buildDatabase(const fs::path& database, int copies)
{
    std::string error;
    if (!testkit::writeBenchDatabase(database.string(), copies, true, error)) {
        std::fprintf(stderr, "cannot build the database: %s\n", error.c_str());
        std::exit(1);
    }
}

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 3;

double bestSeconds(const std::function<void()>& work)
{
    double best = 1e30;
    for (int run = 0; run < kRuns; ++run) {
        const auto begin = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - begin).count());
    }
    return best;
}

std::int32_t najdi(std::int32_t start, std::int32_t* next, const char* white, std::int32_t whiteOn)
{
    const std::int32_t length = static_cast<std::int32_t>(std::strlen(white));
    return Najdi_(start, next, "", 0, 0, "", 0, 0, "", 0, 0, white, length, whiteOn, "", 0, 0, "", 0, 0, "", 0, 0);
}

}  // namespace

int main(int argc, char** argv)
{
    std::filesystem::path given;
    int copies = 50;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--db") == 0)
            given = argv[i + 1];
        else if (std::strcmp(argv[i], "--copies") == 0)
            copies = std::atoi(argv[i + 1]);
    }
    std::printf("preparing the database...\n");
    const fs::path database =
        given.empty() ? fs::path() : fs::absolute(given);  // before the sandbox moves the current directory
    if (!given.empty() && !fs::is_regular_file(database)) {
        std::fprintf(stderr, "no database at %s\n", database.c_str());
        return 1;
    }
    const DatabaseSandbox sandbox;
    if (given.empty())
        buildDatabase(sandbox.databasePath(), copies);
    else
        sandbox.linkDatabase(database);
    const std::size_t size = testkit::plainRead(sandbox.databasePath().string());  // also warms the page cache
    testkit::plainRead(sandbox.databasePath().string());
    const double megabytes = static_cast<double>(size) / 1e6;
    std::printf("database: %.1f MB, warm; best of %d runs\n", megabytes, kRuns);

    std::int32_t result = 0, next = 0;
    const double scan = bestSeconds([&] { result = najdi(0, &next, "No Such Player Zq", 1); });
    if (result != NajdiNoMatch) {
        std::fprintf(stderr, "the full scan gave %d, expected -30\n", result);
        return 1;
    }
    const double read = bestSeconds([&] { testkit::plainRead(sandbox.databasePath().string()); });
    std::printf("(a) Najdi_ full scan, White matching no game: %8.1f ms %8.0f MB/s\n", scan * 1e3, megabytes / scan);
    std::printf("(b) plain read() of 1,000,000 bytes a call:   %8.1f ms %8.0f MB/s\n", read * 1e3, megabytes / read);
    std::printf("    ratio (b time / a time): %.2f\n", read / scan);

    int collected = 0;
    const double collect = bestSeconds([&] {
        collected = 0;
        for (std::int32_t start = 0; collected < 301; start = next) {
            if (najdi(start, &next, "", 0) < 0)
                break;
            ++collected;
            if (next <= 0)
                break;
        }
    });
    std::printf("(c) %d closely packed games by resumed calls: %.2f ms total, %.1f us a call\n", collected,
                collect * 1e3, collect * 1e6 / collected);

    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory (maxrss): %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}
