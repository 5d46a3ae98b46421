// tarnel-annotate: see kAnnotateUsage.

#include "engine/AnnotateCommand.h"

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include <signal.h>
#include <unistd.h>

namespace {

// Set by the signal handler and passed to runAnnotate as its cancel flag; atomic so the handler's
// write reaches the working code.
std::atomic<bool> interrupted{false};

void onInterrupt(int)
{
    interrupted = true;
}

}  // namespace

int main(int argc, char** argv)
{
    const engine::AnnotateCommandLine line = engine::parseAnnotateCommandLine({argv + 1, argv + argc});
    if (line.help) {
        std::fputs(engine::kAnnotateUsage, stdout);
        return 0;
    }
    if (!line.error.empty()) {
        std::fprintf(stderr, "tarnel-annotate: %s (see tarnel-annotate --help)\n", line.error.c_str());
        // Exit code 2 is for a command line that does not parse, while --help exits 0.
        return 2;
    }
    // Ctrl-C ends the engines and leaves no partial output file.
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    // No extra signals are blocked while the handler runs; sa_flags stays zero from the
    // value-initialised struct.
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // Progress goes to stderr, and isatty tells runAnnotate whether that stream is a terminal.
    return engine::runAnnotate(line, stderr, isatty(STDERR_FILENO) == 1, &interrupted);
}
