// tarnel-book: builds the game database the search reads, or checks one.

#include "lib/book/BookBuilder.h"
#include "lib/book/BookCheck.h"
#include "tools/tarnel-book/BuildReport.h"
#include "tools/tarnel-book/CheckReport.h"
#include "tools/tarnel-book/CommandLine.h"
#include "tools/common/ProgressBar.h"
#include "lib/system/Signals.h"
#include "lib/system/Terminal.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>

int main(int argc, char** argv)
{
    using namespace book;
    // argv + 1 drops the program name, as parseCommandLine expects.
    const CommandLine line = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (line.mode == CommandLine::Mode::Help) {
        std::cout << kUsage;
        return 0;
    }
    if (!line.error.empty()) {
        std::cerr << "tarnel-book: " << line.error << "\n\n" << kUsage;
        return 2;
    }
    // A check exits with 0 when the search reads every game, 1 when a fault was found, and 2 when
    // the file could not be read.
    if (line.mode == CommandLine::Mode::Check) {
        const CheckResult result = checkBook(line.checkPath);
        printCheckReport(std::cout, line.checkPath, result);
        return result.readError.empty() ? (result.ok() ? 0 : 1) : 2;
    }

    // The refusal is tested before interrupts are caught and before the builder is created, so a
    // refused build never starts.
    if (const std::string refusal = refusalToOverwriteSource(line.build); !refusal.empty()) {
        std::cerr << "tarnel-book: " << refusal << '\n';
        return 2;
    }

    // Ctrl-C ends the build cleanly: no partial file is left beside the target.
    BuildOptions options = line.build;
    // line is const, so a copy of the build options carries the interrupt flag to the builder.
    options.cancel = &sys::catchInterrupts();

    std::unique_ptr<pgn_text::ProgressBar> progress;
    // The bar is drawn only when stderr is a terminal; otherwise a null pointer goes to the
    // builder.
    if (!line.quiet && sys::isTerminal(stderr))
        progress = std::make_unique<pgn_text::ProgressBar>(stderr);
    const auto start = std::chrono::steady_clock::now();
    BookBuilder builder(options, std::cerr, progress.get());
    const bool written = builder.run();
    // Only the build itself is timed, and that time feeds the MB/s figure in the report.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    printBuildReport(std::cerr, builder.stats(), line.build.output, written, seconds);
    // The report is printed even after an interrupt. Only the exit status differs, which the tests
    // expect to be 130 for SIGINT and 143 for SIGTERM.
    if (builder.cancelled())
        return sys::interruptedStatus();
    return written ? 0 : 1;
}
