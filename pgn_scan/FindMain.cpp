// tarnel-find: finds games in PGN files as they are. See kFindUsage.

#include "pgn_scan/FindCommandLine.h"
#include "pgn_scan/FindRun.h"
#include "pgn_text/Interrupt.h"

#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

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
    return pgnscan::runFind(line, stderr, isatty(STDERR_FILENO) == 1, &pgntext::catchInterrupts());
}
