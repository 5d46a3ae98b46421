// A gzip file's games read at any offset as the explorer reads them: from
// the restart points its scan noted, the bytes are the plain text's, across
// members too.
#include "pgn_scan/PgnScan.h"
#include "pgn_scan/TextAt.h"
#include "pgn_text/GzipStream.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

TEST(RestartPoints, GamesAnywhereInAGzipFileReadAsInThePlainText)
{
    TempFolder folder;
    // About 40 MB of games that compress little, so that deflate blocks are many.
    std::mt19937 random(7);
    std::string text;
    for (int game = 0; text.size() < 40'000'000; ++game) {
        text += "[Event \"e" + std::to_string(game) + "\"]\n[White \"";
        for (int i = 0; i < 40; ++i)
            text += char('a' + random() % 26);
        text += "\"]\n\n1. e4 e5 *\n\n";
    }
    const std::string plain = folder.write("games.pgn", text);
    const std::string dir = folder.path().string();
    // Two members, as concatenated gzip files are.
    ASSERT_EQ(std::system(("cd '" + dir +
                           "' && head -c 25000000 games.pgn | gzip -1 > games.pgn.gz && "
                           "tail -c +25000001 games.pgn | gzip -1 >> games.pgn.gz")
                              .c_str()),
              0);
    const std::string packed = dir + "/games.pgn.gz";

    pgnscan::ScanOptions options;
    options.keepRestartPoints = true;
    const pgnscan::ScanResult scanned = pgnscan::scanFile(packed, {}, {}, options);
    ASSERT_TRUE(scanned.error.empty()) << scanned.error;
    const std::shared_ptr<pgntext::GzipPoints> points = pgntext::gzipPointsOf(packed);
    EXPECT_GE(points->lastText(), 24'000'000u);  // points in both members

    pgnscan::TextAt at(packed);
    std::mt19937_64 offsets(11);
    for (int read = 0; read < 40; ++read) {
        // Far ahead, back again, and next to the last read.
        const std::uint64_t offset = read % 3 == 2 ? offsets() % 1000 : offsets() % (text.size() - 5000);
        std::string bytes(4000, '\0');
        ASSERT_EQ(at.read(offset, bytes.size(), bytes.data()), 4000) << offset << ": " << at.error();
        EXPECT_EQ(bytes, text.substr(offset, 4000)) << offset;
    }
    std::string end(100, '\0');
    EXPECT_EQ(at.read(text.size() - 10, end.size(), end.data()), 10);
}
