// Compressed files: the scan of each compressed form of the database beside
// the format's own decompressor writing to /dev/null, in the same run, with
// the scan's memory, and the time to read a game near the end of the text as
// the explorer opens it.
//
//   tarnel_compressed_bench [--db FILE | --copies N]
//
// Compressing 530 MB takes minutes (bzip2 and xz most); the compressed files
// are made once in the temporary folder.

#include "lib/pgn_scan/PgnScan.h"
#include "lib/pgn_scan/TextAt.h"
#include "lib/pgn_compressed/Decompressor.h"
#include "testing/BenchDatabase.h"
#include "testing/BenchTiming.h"
#include "testing/TempFolder.h"

#include <chrono>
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

}  // namespace

int main(int argc, char** argv)
{
    TempFolder folder;
    const std::string database = testkit::benchDatabaseFromArguments(argc, argv, folder.path());
    const double mb = double(testkit::plainRead(database)) / 1e6;
    std::printf("database: %.1f MB of text; best of 3 runs each, warm\n\n", mb);

    // As the explorer scans: a gzip file notes its restart points.
    pgn_scan::ScanOptions scanning;
    scanning.keepRestartPoints = true;
    pgn_scan::Query none;
    none.texts.push_back(pgn_scan::tagCondition("White", "Zqxj"));
    // The last game's place in the text, to read as the explorer opens it.
    pgn_scan::GameRecord last;
    pgn_scan::scanFile(database, {}, [&](const pgn_scan::GameRecord& game) { last = game; });

    struct Format {
        const char* suffix;
        const char* compress;    // run in the folder on "db.pgn", a link to the database
        const char* decompress;  // the format's own tool, to /dev/null
    };
    const Format formats[] = {
        {".gz", "gzip -c db.pgn > db.pgn.gz", "gzip -dc"},
        {".zst", "zstd -q -f -c db.pgn > db.pgn.zst", "zstd -q -dc"},
        {".bz2", "bzip2 -c db.pgn > db.pgn.bz2", "bzip2 -dc"},
        {".xz", "xz -T2 -3 -c db.pgn > db.pgn.xz", "xz -dc"},
    };
    const std::string dir = folder.path().string();
    if (std::system(("ln -sf '" + database + "' '" + dir + "/db.pgn'").c_str()) != 0)
        return 1;
    for (const Format& format : formats) {
        const std::string file = dir + "/db.pgn" + format.suffix;
        if (std::system(("cd '" + dir + "' && " + format.compress + " 2>/dev/null").c_str()) != 0) {
            std::printf("%-5s cannot be made (is the tool installed?)\n", format.suffix);
            continue;
        }
        std::uint64_t games = 0;
        const std::string command = std::string(format.decompress) + " '" + file + "' >/dev/null";
        const std::vector<double> times =
            testkit::bestInTurns({[&] {
                                      if (std::system(command.c_str()) != 0)
                                          std::exit(1);
                                  },
                                  [&] { games = pgn_scan::scanFile(file, none, {}, scanning).gamesSeen; }},
                                 3);
        // A game at the text's end, read as a chosen game is.
        const auto start = std::chrono::steady_clock::now();
        pgn_scan::TextAt text(file);
        std::string bytes(last.length, '\0');
        const bool read = text.read(last.offset, bytes.size(), bytes.data()) == std::int64_t(bytes.size());
        const double openMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("%-5s %-14s %7.0f ms %5.0f MB/s of text | scan, no match: %7.0f ms %5.0f MB/s (%llu games) | "
                    "speed ratio %.2f (goal >= 0.9) | last game read in %.0f ms%s\n",
                    format.suffix, format.decompress, times[0] * 1e3, mb / times[0], times[1] * 1e3, mb / times[1],
                    static_cast<unsigned long long>(games), times[0] / times[1], openMs, read ? "" : " (FAILED)");
    }
    std::printf("\npeak memory of this process, the scans included (maxrss): %.1f MB (goal < 64)\n", peakMb());
    return 0;
}
