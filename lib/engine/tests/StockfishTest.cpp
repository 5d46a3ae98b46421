// Against the real engine: mates found with their scores, a winning capture,
// a game annotated with its blunder marked, and tarnel-annotate's output read
// back by the chess core and by pgn-extract, the better line after a blunder
// legal and another move. Skipped, saying why, only where Stockfish is not
// installed (the README's test command installs it).
#include "lib/chess/GameReader.h"
#include "lib/engine/Annotation.h"
#include "lib/engine/GameEvaluation.h"
#include "lib/engine/UciEngine.h"
#include "testing/ChildRun.h"
#include "testing/ExternalPrograms.h"
#include "testing/PgnExtract.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine {

namespace {

// Each test gets its own engine process, started in SetUp from the installed program.
class StockfishTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = testkit::stockfishProgram();
        // GTEST_SKIP in SetUp skips the test body too, so nothing below runs without an engine.
        if (program.empty())
            GTEST_SKIP() << "Stockfish is not installed (Debian package stockfish)";
        EngineOptions options;
        options.program = program;
        ASSERT_TRUE(engine.start(options)) << engine.error();
    }
    Analysis analyse(const char* fen, int depth)
    {
        Analysis analysis;
        // The FEN is dereferenced unchecked, so each one passed must be valid. The limits are
        // built from the depth alone.
        EXPECT_TRUE(engine.analyse(*chess::Position::fromFen(fen), {depth}, analysis)) << engine.error();
        return analysis;
    }

    std::string program;
    UciEngine engine;
};

}  // namespace

TEST_F(StockfishTest, FindsMatesWithTheirScoresAndTheWinningCapture)
{
    EXPECT_NE(engine.name().find("Stockfish"), std::string::npos) << engine.name();
    struct Case {
        const char* fen;
        Score score;  // from White's side
        const char* firstMove;
    };
    const Case cases[] = {
        {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", {Score::Kind::Mate, 1}, "Rd8#"},
        {"k7/8/2K5/8/8/8/8/7R w - - 0 1", {Score::Kind::Mate, 2}, "Kb6"},
        // Black to move and mated in two: the score is White's.
        {"7r/8/8/8/8/2k5/8/K7 b - - 0 1", {Score::Kind::Mate, -2}, "Kb3"},
    };
    for (const Case& c : cases) {
        // The first line's score is compared whole: kind, value and bound.
        const Analysis analysis = analyse(c.fen, 12);
        ASSERT_FALSE(analysis.lines.empty()) << c.fen;
        // In the third case the side to move mates in two, so from White's side the value is −2.
        EXPECT_EQ(analysis.lines[0].score, c.score) << c.fen;
        ASSERT_FALSE(analysis.lines[0].san.empty());
        EXPECT_EQ(analysis.lines[0].san[0], c.firstMove) << c.fen;
    }
    // The queen left unguarded is taken.
    const Analysis capture = analyse("4k3/8/8/3q4/8/8/8/3QK3 w - - 0 1", 10);
    ASSERT_FALSE(capture.lines.empty());
    // The line's first move is in SAN, while bestMove stays in the UCI form the engine wrote.
    EXPECT_EQ(capture.lines[0].san[0], "Qxd5");
    EXPECT_EQ(capture.bestMove, "d1d5");
    // More than 500 centipawns, as the queen is won.
    EXPECT_GT(capture.lines[0].score.value, 500);
}

TEST_F(StockfishTest, TheFoolsMateBlunderIsMarked)
{
    const chess::Game game = chess::readGame("1. f3 e5 2. g4 Qh4# 0-1");
    Evaluations evaluations;
    ASSERT_TRUE(evaluateMainLine(engine, game, {10}, evaluations)) << engine.error();
    // Five entries: the start and each of the four moves.
    ASSERT_EQ(evaluations.size(), 5u);
    EXPECT_EQ(evaluations[3], (Score{Score::Kind::Mate, -1}));  // after 2. g4: mated in one
    EXPECT_FALSE(evaluations[4]);                               // mate on the board
    const std::vector<int> marks = marksOf(game, evaluations);
    // 2. g4 is marked because the position after it is mated in one; the mating move itself gets
    // no mark.
    EXPECT_EQ(marks[3], kBlunder);
    EXPECT_EQ(marks[4], 0);
}

TEST_F(StockfishTest, AGameGetsTheSameEvaluationsEveryTimeWithOneEngineOrSeveral)
{
    const chess::Game game = chess::readGame("1. e4 c5 2. Nf3 d6 3. d4 cxd4 4. Nxd4 Nf6 5. Nc3 a6 6. Bg5 e6 "
                                             "7. f4 Qb6 8. Qd2 Qxb2 9. Rb1 Qa3 10. f5 Nc6 1/2-1/2");
    EngineOptions options;
    options.program = program;
    std::vector<Evaluations> runs;
    // There are two runs with two engines and one with a single engine, then the fixture's own
    // engine alone. All four must match the first exactly, and so must the marks drawn from them.
    for (const unsigned engines : {2u, 2u, 1u}) {
        Evaluations evaluations;
        std::string error;
        // Every run uses depth 9, so each position is searched to the same limit.
        ASSERT_TRUE(evaluateWithEngines(options, engines, game, {9}, evaluations, error)) << error;
        runs.push_back(evaluations);
    }
    Evaluations alone;
    ASSERT_TRUE(evaluateMainLine(engine, game, {9}, alone)) << engine.error();
    runs.push_back(alone);
    for (std::size_t run = 1; run < runs.size(); ++run)
        EXPECT_EQ(runs[run], runs[0]) << "run " << run;
    EXPECT_EQ(marksOf(game, runs[1]), marksOf(game, runs[0]));
}

TEST_F(StockfishTest, TarnelAnnotateWritesEvaluationsThatReadBack)
{
    TempFolder folder;
    const std::string input =
        folder.write("games.pgn", "[Event \"e\"]\n[White \"a\"]\n[Black \"b\"]\n[Result \"0-1\"]\n\n"
                                  "1. f3 {a bad start} e5 2. g4 (2. e4) Qh4# 0-1\n\n"
                                  "[Event \"f\"]\n[White \"c\"]\n[Black \"d\"]\n[Result \"*\"]\n\n"
                                  "1. e4 e5 2. Nf3 Nc6 3. Bb5 *\n");
    const std::string output = (folder.path() / "annotated.pgn").string();
    // Runs the tool on two games at depth 8, writing to a separate file.
    const testkit::ChildRun run = testkit::runChild(TARNEL_TREE_DIR "/tools/tarnel-annotate",
                                                    {"--engine", program, "--depth", "8", "-o", output, input});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = readWholeFile(output);
    std::string oneLine = text;
    std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
    // The original comment survives annotation.
    EXPECT_NE(oneLine.find("a bad start}"), std::string::npos) << text;
    // g4 gets $4 and the mate in one against White. The existing variation stays, and the mating
    // reply gets no evaluation.
    EXPECT_NE(oneLine.find("2. g4 $4 {[%eval #-1]} (2. e4) 2... Qh4# 0-1"), std::string::npos) << text;

    // The chess core reads the same games, each move evaluated.
    chess::GameReader reader(text);
    chess::Game game;
    std::vector<std::size_t> moves;
    while (reader.next(game)) {
        ASSERT_FALSE(game.error) << game.error->message;
        const Evaluations evaluations = evaluationsOf(game);
        // Index 0 is the start and the last node is left out, so only the positions after each
        // move but the last must carry an evaluation.
        for (std::size_t i = 1; i + 1 < evaluations.size(); ++i)
            EXPECT_TRUE(evaluations[i]) << i;
        // mainLine includes the start node, so one less counts the moves: 4 and 5.
        moves.push_back(game.mainLine().size() - 1);
    }
    EXPECT_EQ(moves, (std::vector<std::size_t>{4, 5}));
    // So does pgn-extract.
    const std::string extract = testkit::findProgram("pgn-extract", "/usr/games/pgn-extract");
    // pgn-extract is optional; without it only the core's reading is checked.
    if (!extract.empty()) {
        const testkit::ExtractRun extracted = testkit::runPgnExtract(extract, output);
        EXPECT_TRUE(extracted.faults.empty());
        ASSERT_EQ(extracted.games.size(), 2u);
        // Its moves come out in long algebraic form and follow the main line only.
        EXPECT_EQ(extracted.games[0].moves, (std::vector<std::string>{"f2f3", "e7e5", "g2g4", "d8h4"}));
    }
    // Never over its input; a missing engine is one line.
    const testkit::ChildRun over =
        testkit::runChild(TARNEL_TREE_DIR "/tools/tarnel-annotate", {"--engine", program, "-o", input, input});
    // Naming the input as the output is refused with status 2.
    EXPECT_EQ(over.status, 2);
    const testkit::ChildRun missing =
        testkit::runChild(TARNEL_TREE_DIR "/tools/tarnel-annotate", {"--engine", "/nonexistent/engine", input});
    EXPECT_EQ(missing.status, 2);
    // The message names the tool, the input file and the engine path, all on one line.
    EXPECT_EQ(missing.err,
              "tarnel-annotate: " + input + ": /nonexistent/engine: cannot be started: No such file or directory\n");
}

TEST_F(StockfishTest, TheBetterLineAfterTheFoolsMateBlunderIsLegalAndAnotherMove)
{
    TempFolder folder;
    const std::string input = folder.write("games.pgn", "[Event \"e\"]\n[Result \"0-1\"]\n\n1. f3 e5 2. g4 Qh4# 0-1\n");
    const std::string output = (folder.path() / "annotated.pgn").string();
    const testkit::ChildRun run =
        testkit::runChild(TARNEL_TREE_DIR "/tools/tarnel-annotate",
                          {"--engine", program, "--depth", "10", "--variations", "-o", output, input});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = readWholeFile(output);
    const chess::Game game = chess::readGame(text);
    ASSERT_FALSE(game.error) << game.error->message << "\n" << text;
    const std::vector<int> line = game.mainLine();
    ASSERT_EQ(line.size(), 5u) << text;
    // 2. g4 and, last beside it, the engine's line from the position before it.
    const std::vector<int>& moves = game.nodes[std::size_t(line[2])].children;
    ASSERT_EQ(moves.size(), 2u) << text;
    const chess::GameNode& better = game.nodes[std::size_t(moves[1])];
    EXPECT_EQ(game.nodes[std::size_t(line[3])].san, "g4");
    EXPECT_NE(better.san, "g4");
    // Its evaluation is the one the main line gives that position: the same search.
    const auto evaluation = readEvalComment(better.commentBefore);
    ASSERT_TRUE(evaluation) << text;
    // The variation's evaluation sits before its first move and must equal the one written after
    // 1... e5 in the main line.
    EXPECT_EQ(evaluation, readEvalComment(game.nodes[std::size_t(line[2])].commentAfter)) << text;
    // pgn-extract plays the variation's moves too, and finds them legal.
    const std::string extract = testkit::findProgram("pgn-extract", "/usr/games/pgn-extract");
    if (!extract.empty()) {
        const testkit::ChildRun check =
            testkit::runChild(extract, {"--quiet", "-C", "-N", "--nochecks", "-Wlalg", "--notags", output});
        EXPECT_EQ(check.err, "") << text;
        EXPECT_NE(check.out.find("2. g2g4 (2. "), std::string::npos) << check.out;
    }
}

}  // namespace engine
