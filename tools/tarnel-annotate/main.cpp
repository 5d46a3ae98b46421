// tarnel-annotate: see kAnnotateUsage.

#include "tools/tarnel-annotate/AnnotateCommand.h"
#include "lib/system/Signals.h"
#include "lib/system/Terminal.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // argv + 1 skips the program name; the rest become the argument vector.
    const engine::AnnotateCommandLine line = engine::parseAnnotateCommandLine({argv + 1, argv + argc});
    if (line.help) {
        std::fputs(engine::kAnnotateUsage, stdout);
        return 0;
    }
    if (!line.error.empty()) {
        std::fprintf(stderr, "tarnel-annotate: %s (see tarnel-annotate --help)\n", line.error.c_str());
        return 2;
    }
    // Ctrl-C or SIGTERM ends the engines and leaves no partial output file.
    const int status = engine::runAnnotate(line, stderr, sys::isTerminal(stderr), &sys::catchInterrupts());
    // kInterrupted becomes the status sys::interruptedStatus gives, which the tests expect to
    // differ between SIGINT and SIGTERM; other statuses pass through.
    return status == engine::kInterrupted ? sys::interruptedStatus() : status;
}
