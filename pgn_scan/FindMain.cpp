// tarnel-find: finds games in PGN files as they are. See kFindUsage.

#include "pgn_scan/FindCommandLine.h"
#include "pgn_scan/FindRun.h"

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include <signal.h>
#include <unistd.h>

namespace {

std::atomic<bool> interrupted{false};

void onInterrupt(int)
{
    interrupted = true;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const pgnscan::FindCommandLine line = pgnscan::parseFindCommandLine(args);
    if (line.help) {
        std::fputs(pgnscan::kFindUsage, stdout);
        return 0;
    }
    if (!line.error.empty()) {
        std::fprintf(stderr, "tarnel-find: %s (see tarnel-find --help)\n", line.error.c_str());
        return 2;
    }
    // Ctrl-C ends the run cleanly: no temporary file is left beside an -o file.
    // Without SA_RESTART, a read or open that waits on a pipe returns at once.
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    return pgnscan::runFind(line, stderr, isatty(STDERR_FILENO) == 1, &interrupted);
}
