/*
 * Parses the tarnel-index command line, then builds or brings up to date each named file's
 * position index in turn through buildIndex, and reports each outcome. Options and file names may
 * be mixed in any order, and --help prints the usage and returns before any build. Each file gets
 * its own options and progress bar and shares only the interrupt flag. A cancelled build ends the
 * whole run at once, while a failed one only sets the final status.
 */
#include "tools/tarnel-index/IndexCommand.h"

#include "lib/position_index/IndexBuilder.h"
#include "tools/common/ArgumentReader.h"
#include "tools/common/ProgressBar.h"

#include <chrono>
#include <memory>

namespace position_index {

const char* const kIndexUsage =
    "usage: tarnel-index [--quiet] FILE...\n"
    "Builds the position index of each PGN file (plain, or compressed with gzip,\n"
    "bzip2, xz or zstd, or a zip archive), or brings it up to date: every position\n"
    "of the games' main lines up to the middlegame, with the moves played from it\n"
    "and the games that reached it. tarnel-find --tree, --position, --moves and\n"
    "--opening then answer from it, in milliseconds, while the file is unchanged;\n"
    "a file that only grew at its end is brought up to date by reading its new\n"
    "games (a compressed file is read again whole).\n"
    "\n"
    "The index is kept in $XDG_CACHE_HOME/tarnel/index (else ~/.cache/tarnel/index),\n"
    "named by the file's path; removing that folder removes every index.\n"
    "\n"
    "  --quiet    no progress bar and no report, errors only\n"
    "\n"
    "Exit status: 0 when every file is indexed, 2 on an error, 130 when stopped.\n";

int runIndexCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* messages, bool progressBar,
                    std::atomic<bool>* interrupted)
{
    tools::ArgumentReader reader(args);
    std::vector<std::string> files;
    bool quiet = false;
    while (reader.next()) {
        if (!reader.isOption())
            files.push_back(reader.name());
        else if (reader.name() == "--quiet" || reader.name() == "-q")
            quiet = true;
        else if (reader.name() == "--help" || reader.name() == "-h") {
            std::fputs(kIndexUsage, out);
            return 0;
        } else
            reader.unknown();
    }
    // The missing-file check runs only when parsing found no error, so an unknown option is
    // reported instead of "no PGN file given".
    if (reader.error().empty() && files.empty())
        reader.fail("no PGN file given");
    if (!reader.error().empty()) {
        std::fprintf(messages, "tarnel-index: %s (see tarnel-index --help)\n", reader.error().c_str());
        return 2;
    }
    bool failed = false;
    for (const std::string& path : files) {
        // The bar is declared inside the loop so the progress lambda, which captures it by
        // reference, stays valid for the whole buildIndex call.
        std::unique_ptr<pgn_text::ProgressBar> bar;
        BuildOptions options;
        options.cancel = interrupted;
        if (progressBar && !quiet) {
            bar = std::make_unique<pgn_text::ProgressBar>(messages);
            options.progress = [&](std::uint64_t done, std::uint64_t total, std::uint64_t games) {
                bar->update(done, total, games);
            };
        }
        // The timing covers the build and closing the bar, and it is printed only for Built and
        // Extended.
        const auto start = std::chrono::steady_clock::now();
        const BuildResult result = buildIndex(path, options);
        if (bar)
            bar->finish();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        using Outcome = BuildResult::Outcome;
        switch (result.outcome) {
        // Returns 130 at once, so later files are never tried and an earlier failure does not turn
        // this into 2.
        case Outcome::Cancelled:
            std::fprintf(messages, "tarnel-index: interrupted; %s was not indexed\n", path.c_str());
            return 130;
        case Outcome::Failed:
            std::fprintf(messages, "tarnel-index: %s\n", result.error.c_str());
            failed = true;
            continue;
        case Outcome::AlreadyFresh:
            if (!quiet)
                std::fprintf(out, "%s: up to date, %llu games (%s)\n", path.c_str(),
                             static_cast<unsigned long long>(result.games), result.indexPath.c_str());
            break;
        case Outcome::Built:
        case Outcome::Extended:
            if (!quiet)
                std::fprintf(out, "%s: %llu games%s in %.1f s (%s)\n", path.c_str(),
                             static_cast<unsigned long long>(result.games),
                             result.outcome == Outcome::Extended
                                 ? (", " + std::to_string(result.gamesRead) + " of them new,").c_str()
                                 : " indexed",
                             seconds, result.indexPath.c_str());
            break;
        }
        // Flushing after each file shows its report before the next, possibly long, build starts.
        std::fflush(out);
    }
    // A failed file gives 2 only after every file has been tried.
    return failed ? 2 : 0;
}

}  // namespace position_index
