// Building a database: the layout of a game, bad input, and what happens to
// the target when a build cannot finish.

#include "lib/book/BookBuilder.h"
#include "lib/book/BookCheck.h"
#include "lib/book/tests/SearchTree.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

namespace {

using book::BuildOptions;
using book::FileSkip;
using book::GameSkip;

// One complete game with four tags and a termination; the cases below add bad input around it.
const std::string kGood = "[Event \"Good\"]\n[White \"A\"]\n[Black \"B\"]\n[Result \"1-0\"]\n\n1. e4 e5 1-0\n\n";

// What one build returned: whether the target was written, its counters, and its messages.
struct Build {
    bool written;
    book::BuildStats stats;
    std::string messages;
};

// Runs one build with the given inputs and output, capturing its messages instead of printing
// them.
Build build(std::vector<std::string> inputs, const std::string& output, BuildOptions options = {})
{
    options.inputs = std::move(inputs);
    options.output = output;
    std::ostringstream messages;
    book::BookBuilder builder(options, messages);
    const bool written = builder.run();
    return {written, builder.stats(), messages.str()};
}

TEST(BookBuilder, LaysOutAGameTheWayTheSearchReadsIt)
{
    TempFolder folder;
    // The Event limit is 47 bytes with CRLF. Byte 47 is the umlaut's second byte, so the cut backs
    // off to the 46 'e's.
    const std::string longEvent = std::string(46, 'e') + "\xC3\xA4" + "tail";  // the cut falls inside the a umlaut
    const std::string input = "[Event \"" + longEvent +
                              "\"]\n[Site \"Praha\"]\n[Date \"2012.06.20\"]\n"
                              "[Round \"1\"]\n[White \"Navara, D\"]\n[Black \"Svidler, P\"]\n"
                              "[WhiteElo \"2706\"]\n[SetUp \"1\"]\n[FEN \"8/8/8/8/8/8/8/K1k5 w - - 0 1\"]\n\n"
                              "1. Kb1 {see [Event \"x\"] above}   \n1-0\n";
    SearchTree tree;
    const Build result = build({folder.write("in.pgn", input)}, tree.databasePath());
    ASSERT_TRUE(result.written) << result.messages;
    // The expected text shows four things. Result is filled from the termination 1-0 and ECO with
    // "?". WhiteElo is dropped while SetUp and FEN are kept. Trailing blanks after the comment are
    // gone, and the marker inside the comment is rewritten.
    EXPECT_EQ(readWholeFile(tree.databasePath()),
              "[Event \"" + std::string(46, 'e') +
                  "\"]\r\n[Site \"Praha\"]\r\n[Date \"2012.06.20\"]\r\n"
                  "[Round \"1\"]\r\n[White \"Navara, D\"]\r\n[Black \"Svidler, P\"]\r\n[Result \"1-0\"]\r\n"
                  "[ECO \"?\"]\r\n[SetUp \"1\"]\r\n[FEN \"8/8/8/8/8/8/8/K1k5 w - - 0 1\"]\r\n\r\n"
                  "1. Kb1 {see [Event 'x\"] above}\r\n1-0\r\n\r\n");
    // Result and the eighth roster tag (ECO in the text above) were filled, and Event was
    // shortened.
    EXPECT_EQ(result.stats.filled[book::kResultIndex], 1u);
    EXPECT_EQ(result.stats.filled[7], 1u);
    EXPECT_EQ(result.stats.shortened[0], 1u);
    EXPECT_EQ(result.stats.markersChanged, 1u);
    // The search finds the game by its Black value at the very start of the database.
    EXPECT_EQ(tree.collectBlack("Svidler").offsets, std::vector<std::int32_t>{0});
}

TEST(BookBuilder, ValuesAtTheWindowLimitStillLeaveEveryTagFindable)
{
    // Values of every length around the limits, with both line ends; the
    // checker and the search must read every game.
    TempFolder folder;
    std::string input;
    // Values of 40 to 70 bytes straddle the Event limit of 47 and the per-tag windows, in every
    // tag at once.
    for (std::size_t length = 40; length <= 70; ++length) {
        const std::string v(length, 'v');
        input += "[Event \"" + v + "\"]\n[Site \"" + v + "\"]\n[Date \"" + v + "\"]\n[Round \"" + v + "\"]\n[White \"" +
                 v + "\"]\n[Black \"" + v + "\"]\n[Result \"" + v + "\"]\n[ECO \"" + v + "\"]\n\n1. e4 *\n\n";
    }
    for (const char* eol : {"\r\n", "\n"}) {
        SearchTree tree;
        BuildOptions options;
        options.lineEnd = eol;
        const Build result = build({folder.write("long.pgn", input)}, tree.databasePath(), options);
        ASSERT_TRUE(result.written);
        EXPECT_TRUE(book::checkBook(tree.databasePath()).ok());
        const SearchRun run = tree.collectAll();
        EXPECT_EQ(run.error, 0);
        // That gives 70 - 40 + 1 = 31 games, all of which must be found.
        EXPECT_EQ(run.offsets.size(), 31u);
    }
}

// One bad source: which skip counter it should raise and how many games the whole build writes.
struct BadInput {
    const char* what;
    std::string content;  // written to "bad.pgn"
    std::optional<GameSkip> gameSkip;
    std::optional<FileSkip> fileSkip;
    std::size_t games;  // written in all, the good file's included
};

TEST(BookBuilder, BadInputIsReportedAndTheBuildGoesOn)
{
    // Games counts include good.pgn. For example, the megabyte-line case writes good.pgn plus the
    // two good games around the skipped one, giving 3.
    const BadInput cases[] = {
        {"a truncated last game", kGood + "[Event \"Cut\"]\n\n1. e4 e5 2. Nf", GameSkip::NoEnd, {}, 2},
        {"a comment left open at the end",
         kGood + "[Event \"Cut\"]\n\n1. e4 {the game was 1-0",
         GameSkip::NoEnd,
         {},
         2},
        {"text without any tag", "Downloaded from somewhere.\nEnjoy!\n\n" + kGood, GameSkip::NoTag, {}, 2},
        {"a line of megabytes",
         kGood + "[Event \"Huge\"]\n\n1. e4 " + std::string(3 << 20, 'x') + " 1-0\n\n" + kGood,
         GameSkip::LineTooLong,
         {},
         3},
        {"a game too long for the search",
         kGood + "[Event \"Long\"]\n\n" +
             [] {
                 std::string moves;
                 // The moves are repeated past 1.1 MB, enough to be skipped as TooLong.
                 while (moves.size() < 1100000)
                     moves += "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 {a comment of some length}\n";
                 return moves;
             }() +
             "1-0\n\n" + kGood,
         GameSkip::TooLong,
         {},
         3},
        {"a binary file",
         std::string("\x7f"
                     "ELF\2\1\1\0\0\0",
                     10) +
             "[Event \"x\"]",
         {},
         FileSkip::Binary,
         1},
        // Read as the archive it says it is, which is damaged.
        {"a zip file with nothing in it", std::string("PK\3\4\24\0\0\0\10\0", 10), {}, FileSkip::ReadError, 1},
        {"UTF-16 text", std::string("\xFF\xFE[\0E\0", 6), {}, FileSkip::Utf16, 1},
    };
    for (const BadInput& c : cases) {
        TempFolder folder;
        const std::string good = folder.write("good.pgn", kGood);
        const std::string bad = folder.write("bad.pgn", c.content);
        SearchTree tree;
        // The good file comes first, so at least one game is always written despite the bad one.
        const Build result = build({good, bad}, tree.databasePath());
        ASSERT_TRUE(result.written) << c.what << result.messages;
        // Every skip must name the file it came from.
        EXPECT_NE(result.messages.find("bad.pgn"), std::string::npos) << c.what << result.messages;
        if (c.gameSkip) {
            EXPECT_EQ(result.stats.gamesSkipped[static_cast<std::size_t>(*c.gameSkip)], 1u) << c.what;
        }
        if (c.fileSkip) {
            EXPECT_EQ(result.stats.filesSkipped[static_cast<std::size_t>(*c.fileSkip)], 1u) << c.what;
        }
        EXPECT_EQ(result.stats.gamesWritten, c.games) << c.what;
        const SearchRun run = tree.collectAll();
        EXPECT_EQ(run.error, 0) << c.what;
        EXPECT_EQ(run.offsets.size(), c.games) << c.what;
    }
}

TEST(BookBuilder, AMissingInputIsReportedAndTheOthersAreBuilt)
{
    TempFolder folder;
    const Build result = build({(folder.path() / "missing.pgn").string(), folder.write("good.pgn", kGood)},
                               (folder.path() / "book.pgn").string());
    EXPECT_TRUE(result.written);
    EXPECT_EQ(result.stats.filesSkipped[static_cast<std::size_t>(FileSkip::Unreadable)], 1u);
    EXPECT_NE(result.messages.find("missing.pgn: cannot read"), std::string::npos);
}

TEST(BookBuilder, AFailedBuildLeavesTheTargetAsItWas)
{
    // The flag is set from the start, so that build is cancelled before it can finish.
    const std::atomic<bool> interrupted{true};
    struct Failure {
        const char* what;
        std::string input;
        const std::atomic<bool>* cancel;
    };
    // Both an input with no game and a cancelled build must leave the old database untouched.
    const Failure cases[] = {
        {"no games at all", "no games here\n", nullptr},
        {"interrupted", kGood, &interrupted},
    };
    for (const Failure& c : cases) {
        TempFolder folder;
        const std::string target = folder.write("book.pgn", "the old database");
        BuildOptions options;
        options.cancel = c.cancel;
        const Build result = build({folder.write("in.pgn", c.input)}, target, options);
        EXPECT_FALSE(result.written) << c.what;
        EXPECT_EQ(readWholeFile(target), "the old database") << c.what;
        // Nothing of the attempt is left beside it.
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
            ++files;
        // Only in.pgn and book.pgn remain, so no temporary file is left behind.
        EXPECT_EQ(files, 2u) << c.what;
    }
}

TEST(BookBuilder, StopsBeforeTheGameThatWouldPassTheSizeLimit)
{
    TempFolder folder;
    const std::string input = folder.write("three.pgn", kGood + kGood + kGood);
    const std::string target = (folder.path() / "book.pgn").string();
    // The three games are identical, so a third of the total is one game's size.
    const std::size_t gameBytes = build({input}, target).stats.bytesWritten / 3;
    BuildOptions options;
    // The limit is one byte short of three games, so the third game would pass it. The build stops
    // after two, and the file is exactly 2 * gameBytes.
    options.limitBytes = 3 * gameBytes - 1;
    const Build result = build({input}, target, options);
    ASSERT_TRUE(result.written);
    EXPECT_TRUE(result.stats.stoppedAtLimit);
    EXPECT_EQ(result.stats.gamesWritten, 2u);
    EXPECT_EQ(std::filesystem::file_size(target), 2 * gameBytes);
    EXPECT_NE(result.messages.find("the database is full"), std::string::npos);
}

TEST(BookBuilder, TheDatabaseItselfIsNotReadAsInput)
{
    TempFolder folder;
    folder.write("good.pgn", kGood);
    const std::string target = (folder.path() / "book.pgn").string();
    // The first build writes book.pgn into the input folder itself.
    ASSERT_TRUE(build({folder.path().string()}, target).written);
    // The second build lists that book.pgn as a source and must skip it as IsOutput, still writing
    // only good.pgn's game.
    const Build again = build({folder.path().string()}, target);
    EXPECT_EQ(again.stats.filesSkipped[static_cast<std::size_t>(FileSkip::IsOutput)], 1u);
    EXPECT_EQ(again.stats.gamesWritten, 1u);
}

}  // namespace
