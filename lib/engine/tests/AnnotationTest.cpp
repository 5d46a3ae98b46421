// Winning chances, the marks they give moves, and evaluations written into
// and read back from a game's comments.
#include "lib/engine/Annotation.h"
#include "lib/chess/GameReader.h"
#include "lib/chess/GameWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The bound is left Exact, so these compare equal to scores read back from comments.
Score cp(int value)
{
    return {Score::Kind::Centipawns, value};
}
Score mate(int value)
{
    return {Score::Kind::Mate, value};
}

}  // namespace

TEST(Annotation, WinningChancesAndMarksAsLichessDocumentsThem)
{
    // A plain model of the formula.
    const auto model = [](double centipawns) { return 2.0 / (1.0 + std::exp(-0.00368208 * centipawns)) - 1.0; };
    for (const int value : {-1500, -300, -35, 0, 17, 100, 900})
        EXPECT_NEAR(winningChances(cp(value)), model(value), 1e-12) << value;
    // Mate scores are checked as the centipawn values the test expects them to count as: mate in 1
    // as 2000, mated in 3 as −1800, mate in 25 as 1100.
    EXPECT_NEAR(winningChances(mate(1)), model(2000), 1e-12);
    EXPECT_NEAR(winningChances(mate(-3)), model(-1800), 1e-12);
    EXPECT_NEAR(winningChances(mate(25)), model(1100), 1e-12);

    struct Case {
        double before, after;
        chess::Colour mover;
        int mark;
    };
    // before and after are White's winning chances, so a Black move loses when they rise: 0.2 to
    // 0.41 costs Black 0.21, a mistake. A White gain of 0.5 earns no mark.
    const Case cases[] = {
        {0.0, -0.31, chess::Colour::White, kBlunder},
        {0.0, -0.25, chess::Colour::White, kMistake},
        {0.0, -0.15, chess::Colour::White, kInaccuracy},
        {0.0, -0.05, chess::Colour::White, 0},
        {0.0, 0.5, chess::Colour::White, 0},
        {0.0, 0.35, chess::Colour::Black, kBlunder},
        {0.2, 0.41, chess::Colour::Black, kMistake},
        {0.2, 0.0, chess::Colour::Black, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(markOf(c.before, c.after, c.mover), c.mark) << c.before << " " << c.after;
}

TEST(Annotation, EvaluationCommentsWrittenAndReadBack)
{
    const std::pair<Score, const char*> written[] = {
        {cp(17), "[%eval 0.17]"},  {cp(-150), "[%eval -1.50]"}, {cp(0), "[%eval 0.00]"},
        {cp(-5), "[%eval -0.05]"}, {mate(-1), "[%eval #-1]"},   {mate(4), "[%eval #4]"},
    };
    // Each text must be exactly what evalComment writes and must read back to the same score: two
    // decimals, and mates as #n.
    for (const auto& [score, text] : written) {
        EXPECT_EQ(evalComment(score), text);
        EXPECT_EQ(readEvalComment(text), score) << text;
    }
    // As other programs write them.
    EXPECT_EQ(readEvalComment("[%clk 0:03:00] [%eval -1.5]"), cp(-150));
    EXPECT_EQ(readEvalComment("[%eval 0.31,22]"), cp(31));
    EXPECT_EQ(readEvalComment("[%eval +3]"), cp(300));
    EXPECT_EQ(readEvalComment("[%eval\n#-1]"), mate(-1));  // broken across lines
    for (const char* none : {"good move", "[%eval ]", "[%eval abc]", "[%eval #x]", "[%eval nan]", "[%evaluate 3]"})
        EXPECT_FALSE(readEvalComment(none)) << none;
}

TEST(Annotation, AGameKeepsItsCommentsAndMarksAndGetsEvaluationsAndMarks)
{
    chess::Game game = chess::readGame("[White \"a\"]\n[Black \"b\"]\n[Result \"0-1\"]\n\n"
                                       "1. e4 {good} e5 {[%eval 0.3] old} 2. Qh5 $1 (2. Nf3) Ke7 3. Qxe5# 0-1\n");
    ASSERT_FALSE(game.error);
    // Start, e4, e5, Qh5 (marked "!" by its author), Ke7 (a blunder), Qxe5# (mate: no evaluation).
    const Evaluations evaluations = {cp(20), cp(30), cp(25), cp(-150), mate(1), std::nullopt};
    const std::vector<int> marks = annotate(game, evaluations);
    // Qh5 drops from +0.25 to −1.50 and Ke7 lets White mate, so both are blunders.
    EXPECT_EQ(marks, (std::vector<int>{0, 0, 0, kBlunder, kBlunder, 0}));
    const std::string text = chess::writeGame(game);
    std::string oneLine = text;
    std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
    // Each move's comment starts with the evaluation after it, ahead of any comment it had. Qh5
    // keeps its author's $1 rather than gaining $4. The start and the mating move get no
    // evaluation written.
    EXPECT_NE(oneLine.find("1. e4 {[%eval 0.30] good} 1... e5 {[%eval 0.25] old} 2. Qh5 $1 {[%eval -1.50]} (2. Nf3) "
                           "2... Ke7 $4 {[%eval #1]} 3. Qxe5# 0-1"),
              std::string::npos)
        << text;
    // Read back, the evaluations are the game's own.
    const chess::Game again = chess::readGame(text);
    // The start's evaluation was never written, so it reads back empty.
    EXPECT_EQ(evaluationsOf(again), (Evaluations{std::nullopt, cp(30), cp(25), cp(-150), mate(1), std::nullopt}));
    EXPECT_EQ(marksOf(again, evaluationsOf(again))[4], kBlunder);  // the mate after the last move is seen on the board
    // A game with no eval comments gives no evaluations at all, not a list of empties.
    EXPECT_TRUE(evaluationsOf(chess::readGame("1. e4 e5 *")).empty());
}

}  // namespace engine
