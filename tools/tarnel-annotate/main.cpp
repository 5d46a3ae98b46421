// tarnel-annotate: see kAnnotateUsage.

#include "tools/tarnel-annotate/AnnotateCommand.h"
#include "tools/common/Interrupt.h"

#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

int main(int argc, char** argv)
{
    const engine::AnnotateCommandLine line = engine::parseAnnotateCommandLine({argv + 1, argv + argc});
    if (line.help) {
        std::fputs(engine::kAnnotateUsage, stdout);
        return 0;
    }
    if (!line.error.empty()) {
        std::fprintf(stderr, "tarnel-annotate: %s (see tarnel-annotate --help)\n", line.error.c_str());
        return 2;
    }
    // Ctrl-C ends the engines and leaves no partial output file.
    return engine::runAnnotate(line, stderr, isatty(STDERR_FILENO) == 1, &pgn_text::catchInterrupts());
}
