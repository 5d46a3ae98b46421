// tarnel-find: finds games in PGN files as they are. See kFindUsage.

#include "tools/tarnel-find/FindCommandLine.h"
#include "tools/tarnel-find/FindRun.h"
#include "lib/system/Signals.h"
#include "lib/system/Terminal.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const pgn_scan::FindCommandLine line = pgn_scan::parseFindCommandLine(args);
    if (line.help) {
        std::fputs(pgn_scan::kFindUsage, stdout);
        return 0;
    }
    if (!line.error.empty()) {
        std::fprintf(stderr, "tarnel-find: %s (see tarnel-find --help)\n", line.error.c_str());
        return 2;
    }
    // Ctrl-C or SIGTERM ends the run cleanly: no temporary file is left beside an -o file.
    const int status = pgn_scan::runFind(line, stderr, sys::isTerminal(stderr), &sys::catchInterrupts());
    return status == 130 ? sys::interruptedStatus() : status;
}
