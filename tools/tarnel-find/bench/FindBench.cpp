// The scan's speed on a large database of real games, warm, beside its
// anchors: a plain read() loop, ripgrep and pgn-extract on the same file.
//
//   tarnel_find_bench [--db FILE | --copies N]
//
// Without --db it builds N (default 50, about 530 MB) copies of the
// test games with the project's own builder in a temporary folder.

#include "tools/tarnel-find/FindRun.h"
#include "lib/pgn_scan/PgnScan.h"
#include "lib/pgn_scan/tests/ScanCollect.h"
#include "testing/BenchDatabase.h"
#include "testing/BenchTiming.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
// The default number of turns handed to testkit::bestInTurns; the table header prints it as "best
// of N runs".
constexpr int kRuns = 5;

// Returns one time per work, in the order the works are given. main reads the times as seconds,
// multiplying by 1e3 for ms and dividing MB by them for MB/s.
std::vector<double> bestInTurns(const std::vector<std::function<void()>>& works, int runs = kRuns)
{
    return testkit::bestInTurns(works, runs);
}

std::string shellQuoted(const std::string& s)
{
    return "'" + s + "'";
}

// Returns false only when std::system itself fails with -1. The command's own exit status is not
// looked at.
bool run(const std::string& command)
{
    return std::system(command.c_str()) != -1;
}

struct Scan {
    std::uint64_t matches = 0;
    std::uint64_t games = 0;
};

// Runs scanFile with a callback that reads each record's names and length, so that the timing
// includes a caller's use of every record. A scan error ends the bench with status 1 after
// printing the message.
Scan scan(const std::string& path, const pgn_scan::Query& query)
{
    Scan s;
    std::uint64_t touched = 0;  // every record is looked at, as a caller would
    const pgn_scan::ScanResult result = pgn_scan::scanFile(
        path, query, [&](const pgn_scan::GameRecord& r) { touched += r.white.size() + r.black.size() + r.length; });
    if (!result.error.empty()) {
        std::fprintf(stderr, "%s\n", result.error.c_str());
        std::exit(1);
    }
    s.matches = result.matches;
    s.games = result.gamesSeen;
    // A scan that reports matches while nothing was summed timed no callback work, so the bench
    // stops with status 1 instead of printing that figure.
    if (touched == 0 && s.matches > 0)
        std::exit(1);
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
    TempFolder folder;
    const std::string database = testkit::benchDatabaseFromArguments(argc, argv, folder.path());
    const std::uint64_t size = testkit::plainRead(database);  // also warms the page cache
    testkit::plainRead(database);
    const double mb = static_cast<double>(size) / 1e6;
    std::printf("database: %.1f MB, warm; best of %d runs\n\n", mb, kRuns);

    pgn_scan::Query none;
    // A White prefix that no game is expected to have: the scan reads and tests every game but
    // reports nothing.
    none.texts.push_back(pgn_scan::tagCondition("White", "Zqxj"));
    pgn_scan::Query player;
    player.texts.push_back(pgn_scan::playerCondition("Carlsen"));
    pgn_scan::Query ignoring;
    ignoring.texts.push_back(pgn_scan::playerCondition("carlsen", pgn_scan::Match::Prefix, true));

    Scan noMatchScan, playerScan, ignoringScan;
    // The read loop and the three scans are timed by one call; times[i] belongs to the i-th work,
    // and each scan's counts are kept through the captured Scan variables.
    const std::vector<double> times =
        bestInTurns({[&] { testkit::plainRead(database); }, [&] { noMatchScan = scan(database, none); },
                     [&] { playerScan = scan(database, player); }, [&] { ignoringScan = scan(database, ignoring); }});
    const double read = times[0], noMatch = times[1], playerTime = times[2], ignoreTime = times[3];
    // Every scan goes through the whole file, so the game count of the no-match scan stands for
    // the file's total, which (d) uses for its percentage.
    const std::uint64_t games = noMatchScan.games;
    const std::uint64_t playerMatches = playerScan.matches;
    const std::uint64_t ignoreMatches = ignoringScan.matches;

    // Throughput over the whole file: 530 MB scanned in 0.5 s gives 1060 MB/s.
    const auto rate = [mb](double seconds) { return mb / seconds; };
    std::printf("(a) plain read() of 1,000,000 bytes a call:   %8.1f ms %8.0f MB/s\n", read * 1e3, rate(read));
    std::printf("(b) no match, White prefix Zqxj:              %8.1f ms %8.0f MB/s  (%llu games)\n", noMatch * 1e3,
                rate(noMatch), static_cast<unsigned long long>(games));
    // Below 1 when the scan is slower than the bare read loop: a read of 0.2 s against a scan of
    // 0.4 s prints 0.50.
    std::printf("    ratio to the read loop (a time / b time): %.2f\n", read / noMatch);

    const std::string rg = testkit::findProgram("rg", "/usr/bin/rg");
    if (!rg.empty()) {
        const std::string command = shellQuoted(rg) + " -c '^\\[White \"Zqxj' " + shellQuoted(database) + " >/dev/null";
        // ripgrep is timed as a whole process, start-up included, over three turns instead of
        // kRuns.
        const double rgTime = bestInTurns({[&] { run(command); }}, 3)[0];
        std::printf("(c) rg -c '^\\[White \"Zqxj' (whole process):  %8.1f ms %8.0f MB/s\n", rgTime * 1e3, rate(rgTime));
        std::printf("    ratio (c time / b time): %.2f\n", rgTime / noMatch);
    } else {
        std::printf("(c) rg is not installed (Debian package ripgrep)\n");
    }

    std::printf("(d) player Carlsen, every match reported:     %8.1f ms %8.0f MB/s  (%llu games, %.1f%%)\n",
                playerTime * 1e3, rate(playerTime), static_cast<unsigned long long>(playerMatches),
                100.0 * static_cast<double>(playerMatches) / static_cast<double>(games ? games : 1));
    std::printf("(e) player carlsen, case and accents ignored: %8.1f ms %8.0f MB/s  (%llu games)\n", ignoreTime * 1e3,
                rate(ignoreTime), static_cast<unsigned long long>(ignoreMatches));

    const std::string extract = testkit::findProgram("pgn-extract", "/usr/games/pgn-extract");
    if (!extract.empty()) {
        const std::string command =
            shellQuoted(extract) + " -s --quiet -TpCarlsen " + shellQuoted(database) + " >/dev/null 2>&1";
        // pgn-extract is timed in one turn only.
        const double extractTime = bestInTurns({[&] { run(command); }}, 1)[0];
        std::printf("(f) pgn-extract -TpCarlsen (whole process):   %8.1f ms %8.0f MB/s\n", extractTime * 1e3,
                    rate(extractTime));
        std::printf("    ratio (f time / d time): %.1f\n", extractTime / playerTime);
    } else {
        std::printf("(f) pgn-extract is not installed (Debian package pgn-extract)\n");
    }

    // Repeats over the whole file: every game's moves read, on every core.
    pgn_scan::FindCommandLine unique;
    unique.files = {database};
    unique.unique = true;
    unique.output = pgn_scan::FindCommandLine::Output::Count;
    // Output goes to /dev/null, so only the reading and the comparing of the games are timed.
    unique.outputPath = "/dev/null";
    // As main.cpp calls it, runFind takes the stream for messages, whether that stream is a
    // terminal (false here) and the interrupt catcher (none here).
    const double uniqueTime = bestInTurns({[&] { pgn_scan::runFind(unique, stderr, false, nullptr); }}, 1)[0];
    std::printf("(g) --unique, every game's moves compared:   %8.1f ms %8.0f MB/s\n", uniqueTime * 1e3,
                rate(uniqueTime));

    // On Linux, ru_maxrss is this process's peak resident size in kilobytes, hence the division by
    // 1024. It covers the in-process scans and the --unique run, but not rg or pgn-extract, which
    // run as child processes.
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("\npeak memory of the scans (maxrss): %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}
