// Saving one game in the middle of a large file and adding one at its end,
// each beside what copying the same file costs in the same run: `cp` of it,
// `cp` with the copy put on disk (as a save puts its file), and a plain read.
//
//   tarnel_save_bench [--db FILE | --copies N]
//
// FILE is copied first: the saves write only the copy.

#include "lib/pgn_save/Save.h"
#include "lib/pgn_scan/PgnScan.h"
#include "lib/pgn_text/Encoding.h"
#include "lib/system/File.h"
#include "testing/BenchDatabase.h"
#include "testing/BenchTiming.h"
#include "testing/TempFolder.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/resource.h>

namespace {

double peakMb()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void run(const std::string& command)
{
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::exit(1);
    }
}

std::string bytesAt(const std::string& path, std::uint64_t offset, std::uint64_t length)
{
    std::string bytes(std::size_t(length), '\0');
    sys::File(path).readAt(offset, bytes.data(), bytes.size());
    return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    TempFolder folder;
    const std::string database = testkit::benchDatabaseFromArguments(argc, argv, folder.path());
    const std::string dir = folder.path().string();
    const std::string file = dir + "/saved.pgn", copy = dir + "/copy.pgn";
    run("/bin/cp '" + database + "' '" + file + "'");

    pgn_scan::GameRecord middle;
    std::uint64_t games = 0;
    const auto scanned = pgn_scan::scanFile(file, {}, [&](const pgn_scan::GameRecord&) { ++games; });
    std::uint64_t seen = 0;
    pgn_scan::scanFile(file, {}, [&](const pgn_scan::GameRecord& game) {
        if (seen++ == games / 2)
            middle = game;
    });
    // The game itself and with a comment more, in turns, so that each save changes the file.
    std::string utf8;
    pgn_text::appendAsUtf8(bytesAt(file, middle.offset, middle.length), scanned.encoding, utf8);
    while (!utf8.empty() && (utf8.back() == '\n' || utf8.back() == '\r'))
        utf8.pop_back();
    std::string texts[2];
    for (char c : utf8)
        if (c != '\r')
            texts[0] += c;
    texts[1] = texts[0];
    texts[1].insert(texts[1].rfind(' ') + 1, "{saved by the benchmark} ");
    texts[0] += "\n\n";
    texts[1] += "\n\n";

    const double mb = double(testkit::plainRead(file)) / 1e6;
    std::printf(
        "file: %.1f MB, %llu games (%s); the game saved: %llu bytes at byte %llu; best of 3 runs each, warm\n\n", mb,
        static_cast<unsigned long long>(games), pgn_text::encodingName(scanned.encoding),
        static_cast<unsigned long long>(middle.length), static_cast<unsigned long long>(middle.offset));

    int turn = 0;
    std::string failure;
    const std::vector<double> times =
        testkit::bestInTurns({[&] { testkit::plainRead(file); }, [&] { run("/bin/cp '" + file + "' '" + copy + "'"); },
                              [&] { run("/bin/cp '" + file + "' '" + copy + "' && sync '" + copy + "'"); },
                              [&] {
                                  const pgn_save::SaveResult result = pgn_save::replaceGame(
                                      file, sys::statusOf(file).identity, middle.offset, middle.length,
                                      bytesAt(file, middle.offset, middle.length), texts[++turn % 2]);
                                  failure += result.error;
                                  middle.length = std::uint64_t(std::int64_t(middle.length) + result.shift);
                              },
                              [&] { failure += pgn_save::appendGame(file, texts[0]).error; }},
                             3);
    if (!failure.empty()) {
        std::fprintf(stderr, "a save failed: %s\n", failure.c_str());
        return 1;
    }
    const char* names[] = {"read (1 MB a call)", "cp", "cp, then sync of the copy", "replace the middle game",
                           "append a game"};
    for (std::size_t i = 0; i < times.size(); ++i)
        std::printf("%-28s %7.0f ms %6.0f MB/s | %.2f x cp, %.2f x cp+sync\n", names[i], times[i] * 1e3, mb / times[i],
                    times[i] / times[1], times[i] / times[2]);
    std::printf("\npeak memory of this process (maxrss): %.1f MB\n", peakMb());
    return 0;
}
