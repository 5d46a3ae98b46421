// tarnel-index: builds the position index of PGN files. See kIndexUsage.

#include "lib/system/Signals.h"
#include "lib/system/Terminal.h"
#include "tools/tarnel-index/IndexCommand.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // Ctrl-C or SIGTERM ends the build cleanly: the index there stays as it was, and no temporary file is left.
    const int status = position_index::runIndexCommand(std::vector<std::string>(argv + 1, argv + argc), stdout, stderr,
                                                       sys::isTerminal(stderr), &sys::catchInterrupts());
    return status == 130 ? sys::interruptedStatus() : status;
}
