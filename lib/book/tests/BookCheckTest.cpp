// --check finds every place where the search would stop, with the search's
// own code, and agrees with the real search library.

#include "lib/book/BookCheck.h"
#include "lib/book/tests/SearchTree.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Builds a CRLF game with the eight roster tags in order. Passing an empty eco drops the ECO tag.
std::string game(std::string_view event = "E", std::string_view site = "S", std::string_view eco = "[ECO \"A00\"]\r\n")
{
    return "[Event \"" + std::string(event) + "\"]\r\n[Site \"" + std::string(site) +
           "\"]\r\n[Date \"1990.??.??\"]\r\n[Round \"1\"]\r\n[White \"W\"]\r\n[Black \"B\"]\r\n"
           "[Result \"1-0\"]\r\n" +
           std::string(eco) + "\r\n1. e4 1-0\r\n\r\n";
}

// startCode is the code for the file's start; tagCode is the code for the second game's first
// missing tag.
struct Case {
    const char* what;
    std::string database;
    int startCode;
    int tagCode;  // of the second game, 0 for none
};

TEST(BookCheck, ReportsWhatTheSearchStopsAtWithItsCode)
{
    const std::string g = game();
    // Site must begin within 60 bytes of the game's first byte. With `[Event "` (8 bytes), 47
    // value bytes and `"]` plus CRLF (4 bytes), Site starts at byte 59; 48 value bytes push it to
    // 60. Site's 55 and 56 bytes work the same way from the start of its own value.
    const Case cases[] = {
        {"two good games", g + g, 0, 0},
        {"a blank line first", "\r\n" + g + g, -211, 0},
        {"no marker at all", "1. e4 e5 *\r\n", -219, 0},
        {"no ECO tag", g + game("E", "S", "") + g, 0, -218},
        {"Event of 47 bytes fits", g + game(std::string(47, 'e')) + g, 0, 0},
        {"Event of 48 bytes", g + game(std::string(48, 'e')) + g, 0, -212},
        {"Site of 55 bytes fits", g + game("E", std::string(55, 's')) + g, 0, 0},
        {"Site of 56 bytes", g + game("E", std::string(56, 's')) + g, 0, -213},
    };
    for (const Case& c : cases) {
        SearchTree tree;
        std::ofstream(tree.databasePath(), std::ios::binary) << c.database;
        const book::CheckResult result = book::checkBook(tree.databasePath());
        EXPECT_EQ(result.startCode, c.startCode) << c.what;
        EXPECT_EQ(result.ok(), c.startCode == 0 && c.tagCode == 0) << c.what;
        if (c.tagCode) {
            ASSERT_EQ(result.missingTags.size(), 1u) << c.what;
            EXPECT_EQ(result.missingTags.begin()->first, c.tagCode) << c.what;
            // The second game starts right after the first, at g.size().
            EXPECT_EQ(result.missingTags.begin()->second.firstOffsets, std::vector<std::uint64_t>{g.size()}) << c.what;
        }
        // The library stops with the same code at the same place.
        const SearchRun run = tree.collectAll();
        // The real search must stop with the checker's code, or with 0 where the checker found
        // nothing.
        EXPECT_EQ(run.error, c.startCode ? c.startCode : c.tagCode) << c.what;
    }
}

TEST(BookCheck, NotesGamesTooLongForTheChunkAndNulBytesWhichOurSearchReads)
{
    TempFolder folder;
    const std::string g = game();
    std::string longGame = game();
    // A million blanks go before the final four line-end bytes, inside the second game's move
    // text.
    longGame.insert(longGame.size() - 4, 1000000, ' ');  // blanks in the move text
    // A NUL inside a brace comment between games is counted but is not a fault.
    const std::string path = folder.write("book.pgn", g + longGame + g + std::string("{\0}", 3) + "\r\n" + g);
    const book::CheckResult result = book::checkBook(path);
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.games, 4u);
    EXPECT_EQ(result.tooLongGames.firstOffsets, std::vector<std::uint64_t>{g.size()});
    EXPECT_EQ(result.nulBytes.count, 1u);
    EXPECT_TRUE(result.missingTags.empty());
}

TEST(BookCheck, AnEmptyFileHasNoGamesAndNoFault)
{
    TempFolder folder;
    const book::CheckResult result = book::checkBook(folder.write("empty.pgn", ""));
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.games, 0u);
    // A file that cannot be opened reports a read error instead of zero games.
    EXPECT_FALSE(book::checkBook((folder.path() / "missing.pgn").string()).readError.empty());
}

}  // namespace
