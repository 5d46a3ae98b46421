// A gzip or zstd file's games read at any offset as the explorer reads them:
// from the restart points its scan noted, the bytes are the plain text's,
// across gzip members and zstd frames too.
#include "lib/pgn_compressed/RestartPoints.h"
#include "lib/pgn_scan/PgnScan.h"
#include "lib/pgn_scan/TextAt.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

TEST(RestartPoints, GamesAnywhereInACompressedFileReadAsInThePlainText)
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
    folder.write("games.pgn", text);
    const std::string dir = folder.path().string();
    // Two members, or frames, as files written in parts are.
    for (const char* tool : {"gzip -1", "zstd -q -1"}) {
        SCOPED_TRACE(tool);
        const std::string packed = dir + "/games.packed";
        ASSERT_EQ(std::system(("cd '" + dir + "' && head -c 25000000 games.pgn | " + tool + " > games.packed && " +
                               "tail -c +25000001 games.pgn | " + tool + " >> games.packed")
                                  .c_str()),
                  0);
        pgn_scan::ScanOptions options;
        options.keepRestartPoints = true;
        const pgn_scan::ScanResult scanned = pgn_scan::scanFile(packed, {}, {}, options);
        ASSERT_TRUE(scanned.error.empty()) << scanned.error;
        EXPECT_GE(pgn_compressed::restartPointsOf(packed)->lastText(), 24'000'000u);  // a point in the second part

        pgn_scan::TextAt at(packed);
        std::mt19937_64 offsets(11);
        for (int read = 0; read < 40; ++read) {
            // Far ahead, back again, and near the start.
            const std::uint64_t offset = read % 3 == 2 ? offsets() % 1000 : offsets() % (text.size() - 5000);
            std::string bytes(4000, '\0');
            ASSERT_EQ(at.read(offset, bytes.size(), bytes.data()), 4000) << offset << ": " << at.error();
            EXPECT_EQ(bytes, text.substr(offset, 4000)) << offset;
        }
        std::string end(100, '\0');
        EXPECT_EQ(at.read(text.size() - 10, end.size(), end.data()), 10);
        std::filesystem::remove(packed);
    }
}
