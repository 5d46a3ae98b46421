// Where games begin and end in real-world PGN text.

#include "lib/book/SourceGameReader.h"
#include "lib/system/File.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// Writes the text to a temporary file and reads it back through a LineReader and a
// SourceGameReader. Each game comes to the callback by reference, so it is copied into the vector.
// Every caller expects the read to end as Finished.
std::vector<book::PgnGame> readGames(std::string_view text)
{
    TempFolder folder;
    const std::string path = folder.write("games.pgn", text);
    sys::File file(path);
    pgn_text::LineReader lines(file);
    book::SourceGameReader reader("\n");
    std::vector<book::PgnGame> games;
    const auto outcome = reader.readAll(lines, [&games](book::PgnGame& game) {
        games.push_back(game);
        return true;
    });
    EXPECT_EQ(outcome, book::SourceGameReader::Outcome::Finished);
    return games;
}

// Puts eol after every line, the last one included, so the text always ends with a line end. For
// example, join({"a", "b"}, "\r\n") gives "a\r\nb\r\n", and an empty list gives "".
std::string join(std::initializer_list<std::string_view> lines, std::string_view eol)
{
    std::string text;
    for (std::string_view line : lines) {
        text += line;
        text += eol;
    }
    return text;
}

// Game A has three tags on two lines, a blank line and two move lines. Game B's "[Event" line is
// the seventh line counted from 1.
const std::initializer_list<std::string_view> kTwoGames = {"[Event \"A\"]",
                                                           "[White \"Spielmann\"][Black \"Reti\"]",
                                                           "",
                                                           "1. e4 e5",
                                                           "2. Nf3 1-0",
                                                           "",
                                                           "[Event \"B\"]",
                                                           "[Site \"Wien\"]",
                                                           "",
                                                           "1. d4 *"};

TEST(GameSplit, EveryLineEndStyleGivesTheSameGames)
{
    // Three line-end styles, each with and without the bom bytes, make six readings, and every one
    // must give the same two games.
    for (std::string_view eol : {"\n", "\r\n", "\r"}) {
        for (std::string_view bom : {"", "\xEF\xBB\xBF"}) {
            const auto games = readGames(std::string(bom) + join(kTwoGames, eol));
            ASSERT_EQ(games.size(), 2u);
            // Three tags: Event on the first line, and White and Black together on the second.
            EXPECT_EQ(games[0].tagCount, 3u);
            EXPECT_EQ(games[0].roster[0], "A");
            EXPECT_EQ(games[0].roster[5], "Reti");
            // Move lines are joined with "\n" whatever line end the file used.
            EXPECT_EQ(games[0].moves, "1. e4 e5\n2. Nf3 1-0");
            // Line counting is unaffected by the bom prefix and by lone "\r" line ends.
            EXPECT_EQ(games[1].firstLine, 7u);
            EXPECT_EQ(games[1].moves, "1. d4 *");
            EXPECT_TRUE(games[1].lastInFile);
        }
    }
}

// A game made only of tags, followed by a blank line and the next game's tags, is still a game of
// its own, with empty moves.
TEST(GameSplit, AGameWithoutMoveTextIsNotMergedWithTheNext)
{
    const auto games = readGames(
        join({"[Event \"Forfeit\"]", "[White \"X\"]", "", "[Event \"Next\"]", "[White \"Y\"]", "", "1. e4 1-0"}, "\n"));
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].roster[4], "X");
    EXPECT_TRUE(games[0].moves.empty());
    EXPECT_EQ(games[1].roster[4], "Y");
}

// Game A's comment holds lines that begin with '[', yet they stay in its moves and are not counted
// as tags. Game B's comment never closes, but the blank line and game C's tags still split B from
// C.
TEST(GameSplit, CommentsKeepTheirBracketLinesButCannotSwallowTheNextGame)
{
    const auto games =
        readGames(join({"[Event \"A\"]", "", "1. e4 {a quote:", "[Site \"Hastings\"]", "[%clk 0:03:00]} e5 1-0", "",
                        "[Event \"B\"]", "", "1. d4 {never closed", "", "[Event \"C\"]", "", "1. c4 *"},
                       "\n"));
    ASSERT_EQ(games.size(), 3u);
    EXPECT_EQ(games[0].tagCount, 1u);
    EXPECT_EQ(games[0].moves, "1. e4 {a quote:\n[Site \"Hastings\"]\n[%clk 0:03:00]} e5 1-0");
    EXPECT_EQ(games[1].moves, "1. d4 {never closed");
    EXPECT_EQ(games[2].moves, "1. c4 *");
}

// Six tags are counted: Event, Site, Round, White, Annotator and FEN. They are read despite
// surrounding blanks, a tab before the value and two tags on one line.
TEST(GameSplit, TagValuesAreReadAsWritten)
{
    const auto games =
        readGames(join({"  [Event \"Say \\\"hi\\\"\"]  ", "[Site \"The \"Old\" Club\"]", "[Round\t\"1\"] [White \"\"]",
                        "[Annotator \"X\"][FEN \"8/8/8/8/8/8/8/K1k5 w - - 0 1\"]", "", "*"},
                       "\n"));
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].tagCount, 6u);
    EXPECT_EQ(games[0].roster[0], "Say \\\"hi\\\"");
    EXPECT_EQ(games[0].roster[1], "The \\\"Old\\\" Club");  // stray quotes escaped
    EXPECT_EQ(games[0].roster[3], "1");
    // An empty value still counts as present, which is why hasRoster is checked apart from the
    // text.
    EXPECT_TRUE(games[0].hasRoster[4]);
    EXPECT_EQ(games[0].roster[4], "");
    ASSERT_EQ(games[0].otherTags.size(), 1u);  // FEN kept, Annotator not
    EXPECT_EQ(games[0].otherTags[0].value, "8/8/8/8/8/8/8/K1k5 w - - 0 1");
}

TEST(GameSplit, ALineOfMegabytesMarksItsGameAndSparesTheNext)
{
    // 3 << 20 is 3,145,728 bytes of 'x' on one line.
    const std::string huge(3 << 20, 'x');
    const auto games =
        readGames(join({"[Event \"A\"]", "", "1. e4", huge, "1-0", "", "[Event \"B\"]", "", "1. d4 *"}, "\n"));
    ASSERT_EQ(games.size(), 2u);
    EXPECT_TRUE(games[0].lineTooLong);
    EXPECT_FALSE(games[1].lineTooLong);
    EXPECT_EQ(games[1].firstLine, 7u);
    EXPECT_EQ(games[1].moves, "1. d4 *");
}

}  // namespace
