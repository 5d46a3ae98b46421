// Which games reach a position, and what was played from it: the finder's
// early stops checked against pgn-extract's keys of every move of every test
// game, and tarnel-find's --tree against a plain replay of the whole games;
// in the tree, results, ratings and years that do not read count for nothing.
#include "lib/chess/GameReader.h"
#include "lib/chess/PolyglotKey.h"
#include "lib/pgn_text/TagValues.h"
#include "lib/positions/OpeningTree.h"
#include "lib/positions/PositionFinder.h"
#include "testing/ChildRun.h"
#include "testing/PgnExtract.h"
#include "testing/TempFolder.h"
#include "testing/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace positions {

namespace {

// Positions from the start to the middlegame, some reached by several move orders.
const char* const kSought[] = {
    "",
    "e4",
    "d4 Nf6",
    "e4 c5 Nf3 d6 d4 cxd4 Nxd4 Nf6 Nc3 a6",
    "e4 c5 Nf3 Nc6 d4 cxd4 Nxd4",
    "d4 Nf6 c4 e6 Nc3 Bb4",
    "Nf3 Nf6 c4 e6 Nc3 d5 d4",  // also 1.d4 Nf6 2.c4 e6 3.Nf3 d5 4.Nc3, and more
    "e4 e5 Nf3 Nc6 Bb5 a6 Ba4 Nf6 O-O Be7 Re1 b5 Bb3 d6 c3 O-O",
    "e4 e6 d4 d5 Nc3 Bb4",
    "c4 e5",
    "e4 e5 Nf3 Nc6 Bc4 Bc5",
    "d4 d5 c4 e6 Nc3 Nf6 Bg5 Be7 e3 O-O Nf3",
};

// One game of a source file: its raw PGN text, for the finder, paired with its parsed form, for
// the replays that give the expected answers.
struct SourceGame {
    // A view into the string passed to readGames, so it is valid only while that string lives.
    std::string_view text;
    chess::Game game;
};

// Parses every game and records where each begins, then cuts the text into slices that run from
// one game's offset to the next's, the last to the end of the bytes; for offsets 0, 120 and 300 in
// 450 bytes the slices are [0,120), [120,300) and [300,450).
std::vector<SourceGame> readGames(const std::string& bytes)
{
    std::vector<SourceGame> games;
    chess::GameReader reader(bytes, testkit::encodingOf(bytes));
    chess::Game game;
    std::vector<std::size_t> offsets;
    while (reader.next(game)) {
        // Taken right after next(), and used as the start of the game just read.
        offsets.push_back(reader.gameOffset());
        // The text stays empty for now: a game's end is only known once the next game's offset is
        // read.
        games.push_back({{}, game});
    }
    for (std::size_t i = 0; i < games.size(); ++i) {
        const std::size_t end = i + 1 < games.size() ? offsets[i + 1] : bytes.size();
        games[i].text = std::string_view(bytes).substr(offsets[i], end - offsets[i]);
    }
    return games;
}

// Polyglot key of the position after `moves`; a move list that does not read fails the test and
// falls back to the starting position's key, so the loop can go on.
std::uint64_t keyAfter(const char* moves)
{
    std::string error;
    const auto position = positionAfter(moves, &error);
    EXPECT_TRUE(position) << moves << ": " << error;
    return chess::polyglotKey(position.value_or(chess::Position::starting()));
}

}  // namespace

// For each file and each sought position, the finder's reached flag on a game's raw text must
// agree with pgn-extract's keys for that game's moves, or with the key of the game's own start.
TEST(PositionSearch, FindsTheGamesPgnExtractsKeysSayReachThePosition)
{
    const std::string program = testkit::pgnExtractProgram();
    if (program.empty())
        GTEST_SKIP() << "pgn-extract is not installed (Debian package pgn-extract)";
    const std::uint64_t startKey = chess::polyglotKey(chess::Position::starting());
    // Summed over all files, so that each sought position can be shown to be met at least once.
    std::map<std::string, long> reachedInAll;
    for (const std::string& file : testkit::sourceFiles()) {
        SCOPED_TRACE(file);
        const std::string bytes = testkit::readFile(file);
        const std::vector<SourceGame> games = readGames(bytes);
        const auto keys = testkit::pgnExtractKeys(program, file);
        // One key list per game, so that index i names the same game on both sides.
        ASSERT_EQ(games.size(), keys.size());
        for (const char* moves : kSought) {
            const std::uint64_t key = keyAfter(moves);
            PositionFinder finder{PositionTarget(*positionAfter(moves, nullptr))};
            for (std::size_t i = 0; i < games.size(); ++i) {
                // Such games are left out of the comparison.
                if (games[i].game.error)
                    continue;  // pgn-extract may read such a game further or less far
                // A FEN tag means the game starts from a set-up position, so the key of that
                // position stands in for the starting one.
                const bool fromStart = games[i].game.tag("FEN").empty();
                const bool theirs = (fromStart ? startKey : chess::polyglotKey(games[i].game.start())) == key ||
                                    std::find(keys[i].begin(), keys[i].end(), key) != keys[i].end();
                const PositionHit ours = finder.find(games[i].text);
                ASSERT_EQ(ours.reached, theirs) << "'" << moves << "', game " << i + 1;
                // The bool adds one for each game that reaches the position.
                reachedInAll[moves] += ours.reached;
            }
        }
    }
    // Every position is met somewhere, so that each case shows something.
    for (const char* moves : kSought)
        EXPECT_GT(reachedInAll[moves], 0) << moves;
}

// The expected tree is built by replaying each whole game, taking the move played after the first
// visit to the sought position, and is then compared with tarnel-find --tree rendered by treeText.
TEST(PositionSearch, TheTreeIsWhatAPlainReplayOfEveryGameGives)
{
    const std::string file = testkit::sourceFile("carlsen.pgn");
    const std::vector<SourceGame> games = readGames(testkit::readFile(file));
    for (const char* moves : {"", "e4 c5", "d4 Nf6 c4"}) {
        SCOPED_TRACE(moves);
        const chess::Position sought = *positionAfter(moves, nullptr);
        const std::uint64_t key = chess::polyglotKey(sought);
        // The plain model: replay each whole game and take the move after the first visit.
        OpeningTree expected(sought.sideToMove());
        for (const SourceGame& source : games) {
            const std::vector<int> line = source.game.mainLine();
            for (std::size_t ply = 0; ply < line.size(); ++ply) {
                if (chess::polyglotKey(source.game.nodes[std::size_t(line[ply])].position) != key)
                    continue;
                // The ply of the first match, and the next SAN; it is empty when the match is the
                // game's last node.
                PositionHit hit{true, int(ply), ply + 1 < line.size() ? source.game.nodes[std::size_t(line[ply + 1])].san : ""};
                pgn_scan::GameRecord record;
                record.result = source.game.tag("Result");
                record.whiteElo = source.game.tag("WhiteElo");
                record.blackElo = source.game.tag("BlackElo");
                expected.add(hit, record);
                // Only the first visit counts, so a game that comes back to the position adds one
                // game, not two.
                break;
            }
        }
        const testkit::ChildRun run =
            testkit::runChild(TARNEL_TREE_DIR "/tools/tarnel-find", {"--tree", "--moves", moves, file});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, treeText(expected.lines()));
    }
}

TEST(PositionSearch, TheTreeCountsOnlyTheValuesThatRead)
{
    struct Game {
        const char *move, *result, *whiteElo, *date;
    };
    // Four games play e4: "1-0 " with its space does not read, so it counts as unfinished, and the
    // score of 50.0 is (1 + 0.5 + 0) out of the three finished games. An elo of 2550 is the mean
    // of 2500 and " 2600 " alone, so "2400x" and "0" add nothing.
    const Game games[] = {
        {"e4", "1-0", "2400x", "2001.??.??"},  {"e4", "1/2-1/2", "2500", "19??.??.??"},
        {"e4", "0-1", " 2600 ", "1999.05.12"}, {"e4", "1-0 ", "0", "????.??.??"},
        {"d4", "*", "", "19??.??.??"},
    };
    OpeningTree tree(chess::Colour::White);
    for (const Game& game : games) {
        pgn_scan::GameRecord record;
        // The comma operator sets the three fields in turn.
        record.result = game.result, record.whiteElo = game.whiteElo, record.date = game.date;
        tree.add(PositionHit{true, 0, game.move}, record);
    }
    const std::vector<TreeLine> lines = tree.lines();
    // A result that does not read is an unfinished game: apart, and out of the score.
    EXPECT_EQ(treeText(lines), "move\tgames\twhite\tdraws\tblack\tunfinished\tscore\telo\n"
                               "e4\t4\t1\t1\t1\t1\t50.0\t2550\n"
                               "d4\t1\t0\t0\t0\t1\t-\t-\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].lastYear, 2001);
    EXPECT_EQ(lines[1].lastYear, 0);
}

TEST(PositionSearch, ThePerformanceDrawsAndYearsAreThoseOfAPlainCountOfTheGames)
{
    // FIDE's table, at some of its points.
    for (const auto& [percent, difference] :
         std::vector<std::pair<int, int>>{{50, 0}, {51, 7}, {67, 125}, {75, 193}, {99, 677}, {100, 800}, {25, -193}, {0, -800}})
        EXPECT_EQ(ratingDifference(percent), difference) << percent;

    const std::string file = testkit::sourceFile("carlsen.pgn");
    const std::vector<SourceGame> games = readGames(testkit::readFile(file));
    // Per move, what the columns need, counted the plain way.
    struct Model {
        int finished = 0, draws = 0, rated = 0, years = 0;
        double opponents = 0, points = 0, yearSum = 0;
        int lastYear = 0;
    };
    // Returns the raw JSON value after "name": up to the next comma or brace; the +3 skips the two
    // quotes and the colon, and string values keep their quotes.
    const auto field = [](const std::string& line, const std::string& name) {
        const std::size_t at = line.find("\"" + name + "\":") + name.size() + 3;
        return line.substr(at, line.find_first_of(",}", at) - at);
    };
    for (const char* moves : {"", "e4 c5", "d4 Nf6 c4"}) {
        SCOPED_TRACE(moves);
        const chess::Position sought = *positionAfter(moves, nullptr);
        const std::uint64_t key = chess::polyglotKey(sought);
        // Points and the opponent's rating are those of the side to move.
        const bool white = sought.sideToMove() == chess::Colour::White;
        std::map<std::string, Model> expected;
        for (const SourceGame& source : games) {
            const std::vector<int> line = source.game.mainLine();
            for (std::size_t ply = 0; ply < line.size(); ++ply) {
                if (chess::polyglotKey(source.game.nodes[std::size_t(line[ply])].position) != key)
                    continue;
                // "(end)" names games whose last position is the sought one.
                Model& model = expected[ply + 1 < line.size() ? source.game.nodes[std::size_t(line[ply + 1])].san : "(end)"];
                const std::string result = source.game.tag("Result");
                // Any other result, one that does not read included, gives the side to move 0
                // points.
                const double mine = result == "1/2-1/2" ? 0.5 : result == (white ? "1-0" : "0-1") ? 1 : 0;
                const bool finished = result == "1-0" || result == "0-1" || result == "1/2-1/2";
                const std::optional<int> opponent = pgn_text::readElo(source.game.tag(white ? "BlackElo" : "WhiteElo"));
                const std::optional<int> year = pgn_text::readDate(source.game.tag("Date")).year;
                model.finished += finished;
                model.draws += result == "1/2-1/2";
                // Performance uses only games that are both finished and have an opponent rating
                // that reads.
                if (finished && opponent) {
                    ++model.rated;
                    model.opponents += *opponent;
                    model.points += mine;
                }
                if (year) {
                    ++model.years;
                    model.yearSum += *year;
                    model.lastYear = std::max(model.lastYear, *year);
                }
                break;
            }
        }
        const testkit::ChildRun run =
            testkit::runChild(TARNEL_TREE_DIR "/tools/tarnel-find", {"--tree", "--json", "--moves", moves, file});
        ASSERT_EQ(run.status, 0) << run.err;
        std::size_t lines = 0, rated = 0;
        for (std::size_t at = 0, end; (end = run.out.find('\n', at)) != std::string::npos; at = end + 1, ++lines) {
            const std::string line = run.out.substr(at, end - at);
            const std::string move = field(line, "move");
            // The move's quotes are stripped before it is looked up.
            ASSERT_TRUE(expected.count(move.substr(1, move.size() - 2))) << line;
            const Model& model = expected[move.substr(1, move.size() - 2)];
            // Rounded mean opponent rating plus the difference for the rounded percentage:
            // opponents of 2600 and 2700 with 1.5 points out of 2 give 2650 + 193 = 2843.
            const std::string perf =
                model.rated ? std::to_string(std::lround(model.opponents / model.rated) +
                                             ratingDifference(int(std::lround(100 * model.points / model.rated))))
                            : "null";
            // The percentage of finished games drawn, to one decimal, for example 1 draw in 3
            // finished games gives 33.3; "null" when no game is finished.
            char draws[16] = "null";
            if (model.finished)
                std::snprintf(draws, sizeof draws, "%.1f", 100.0 * model.draws / model.finished);
            EXPECT_EQ(field(line, "perf"), perf) << line;
            EXPECT_EQ(field(line, "drawShare"), draws) << line;
            EXPECT_EQ(field(line, "averageYear"), model.years ? std::to_string(std::lround(model.yearSum / model.years)) : "null");
            EXPECT_EQ(field(line, "lastYear"), model.lastYear ? std::to_string(model.lastYear) : "null");
            rated += model.rated > 0;
        }
        // Each expected move must appear in exactly one line.
        EXPECT_EQ(lines, expected.size());
        EXPECT_GT(rated, 0u);  // the file gives ratings: the performance is shown somewhere
    }
}

// After 1.e4 e5, Nf3 is played in a 1-0 game and in a "*" game, so Nf3 scores 100.0 from its one
// finished game. One game ends as a draw, and Ke3 and Nf9 do not read, so both 0-1 games fall
// under (unreadable).
TEST(PositionSearch, TheTreeCountsUnfinishedGamesAndUnreadableMovesApart)
{
    TempFolder folder;
    const std::string games = folder.write(
        "games.pgn", "[Result \"1-0\"]\n\n1. e4 e5 2. Nf3 1-0\n\n"
                     "[Result \"*\"]\n\n1. e4 e5 2. Nf3 *\n\n"
                     "[Result \"1/2-1/2\"]\n\n1. e4 e5 1/2-1/2\n\n"
                     // After 1...e5, a move no piece can make: not the end of the game.
                     "[Result \"0-1\"]\n\n1. e4 e5 2. Ke3 Nc6 0-1\n\n"
                     "[Result \"0-1\"]\n\n1. e4 e5 2. Nf9 0-1\n");
    const testkit::ChildRun run =
        testkit::runChild(TARNEL_TREE_DIR "/tools/tarnel-find", {"--tree", "--moves", "e4 e5", games});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "move\tgames\twhite\tdraws\tblack\tunfinished\tscore\telo\n"
                       "Nf3\t2\t1\t0\t0\t1\t100.0\t-\n"
                       "(end)\t1\t0\t1\t0\t0\t50.0\t-\n"
                       "(unreadable)\t2\t0\t0\t2\t0\t0.0\t-\n");
}

TEST(PositionSearch, TheCommandLineReadsPositionsAndSaysWhatIsWrong)
{
    TempFolder folder;
    // Games a and b reach 1.e4 c5 2.Nf3 d6 by different move orders, game c stops after 1...c5,
    // and game d opens with 1.d4.
    const std::string games = folder.write(
        "games.pgn", "[Event \"a\"]\n[Result \"1-0\"]\n[WhiteElo \"2500\"]\n\n1. e4 c5 2. Nf3 d6 1-0\n\n"
                     "[Event \"b\"]\n[Result \"1/2-1/2\"]\n\n1. Nf3 d6 2. e4 c5 1/2-1/2\n\n"
                     "[Event \"c\"]\n[Result \"0-1\"]\n\n1. e4 c5 0-1\n\n"
                     "[Event \"d\"]\n[Result \"0-1\"]\n\n1. d4 d5 0-1\n");
    const std::string tool = TARNEL_TREE_DIR "/tools/tarnel-find";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
    };
    // The cases cover counts by moves, by FEN, by event and by opening name; a position no game
    // reaches exits with status 1, and the tree is shown as text and as JSON lines.
    const Case cases[] = {
        // Both move orders reach it.
        {{"--count", "--moves", "1. e4 c5 2. Nf3 d6"}, 0, "2\n"},
        {{"--count", "--position", "rnbqkbnr/pp2pppp/3p4/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 0 3"}, 0, "2\n"},
        {{"--count", "--moves", "e4 c5", "--event", "c"}, 0, "1\n"},
        {{"--count", "--moves", "h4"}, 1, "0\n"},
        {{"--tree", "--moves", "e4"},
         0,
         "move\tgames\twhite\tdraws\tblack\tunfinished\tscore\telo\nc5\t2\t1\t0\t1\t0\t50.0\t-\n"},
        {{"--tree"},
         0,
         "move\tgames\twhite\tdraws\tblack\tunfinished\tscore\telo\ne4\t2\t1\t0\t1\t0\t50.0\t2500\n"
         "Nf3\t1\t0\t1\t0\t0\t50.0\t-\nd4\t1\t0\t0\t1\t0\t0.0\t-\n"},
        {{"--count", "--opening", "sicilian"}, 0, "3\n"},
        {{"--opening", "Queen's Pawn", "--count"}, 0, "1\n"},
        {{"--tree", "--json", "--moves", "e4 c5"},
         0,
         "{\"move\":\"Nf3\",\"games\":1,\"white\":1,\"draws\":0,\"black\":0,\"unfinished\":0,\"score\":100.0,"
         "\"elo\":2500,\"perf\":null,\"drawShare\":0.0,\"averageYear\":null,\"lastYear\":null}\n"
         "{\"move\":\"(end)\",\"games\":1,\"white\":0,\"draws\":0,\"black\":1,\"unfinished\":0,\"score\":0.0,"
         "\"elo\":null,\"perf\":null,\"drawShare\":0.0,\"averageYear\":null,\"lastYear\":null}\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back(games);
        const testkit::ChildRun run = testkit::runChild(tool, args);
        // The second argument tells the cases apart in a failure message.
        EXPECT_EQ(run.status, c.status) << c.args[1] << run.err;
        EXPECT_EQ(run.out, c.out) << c.args[1];
    }
    struct Refusal {
        std::vector<std::string> args;
        std::string message;
    };
    // Each refusal exits with status 2.
    const Refusal refusals[] = {
        {{"--moves", "e4 e4"}, "tarnel-find: --moves: no pawn can move to e4\n"},
        {{"--moves", "1. e4 Zz9"}, "tarnel-find: --moves: 'Zz9' is not a move\n"},
        {{"--position", "8/8/8/8/8/8/8/8 w - - 0 1"}, "tarnel-find: --position: White has no king\n"},
        {{"--tree", "--count"},
         "tarnel-find: --tree gives moves, not games: it goes with --json only (see tarnel-find --help)\n"},
    };
    for (const Refusal& r : refusals) {
        std::vector<std::string> args = r.args;
        args.push_back(games);
        const testkit::ChildRun run = testkit::runChild(tool, args);
        EXPECT_EQ(run.status, 2) << r.args[1];
        // Only the first line of stderr is compared.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), r.message);
    }
}

}  // namespace positions
