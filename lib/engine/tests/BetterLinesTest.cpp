// The engine's better line after a mistake: from the position before the move,
// after the variations the move already has, its evaluation first, cut at its
// first illegal move, and never a second path to a move the game already shows.
#include "lib/engine/BetterLines.h"
#include "lib/chess/GameReader.h"
#include "lib/chess/GameWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace engine {

namespace {

Score cp(int value)
{
    return {Score::Kind::Centipawns, value};
}

// Moves as an engine names them, taken as they are: legal or not.
std::vector<chess::Move> moves(const std::string& uci)
{
    std::vector<chess::Move> line;
    std::istringstream words(uci);
    for (std::string word; words >> word;)
        line.push_back({chess::squareAt(word[0] - 'a', word[1] - '1'), chess::squareAt(word[2] - 'a', word[3] - '1')});
    return line;
}

std::string movetext(const chess::Game& game)
{
    std::string text = chess::writeGame(game);
    text = text.substr(text.find("\n\n") + 2);
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

}  // namespace

TEST(BetterLines, AMistakeGetsTheEnginesLineAsItsLastVariation)
{
    const char* const kGame = "1. e4 e5 2. Nf3 (2. d4) 2... Nc6 3. Bc4 *";
    // Per main-line node: the start, e4, e5, Nf3, Nc6, Bc4; from White's side.
    const Evaluations even = {cp(20), cp(20), cp(20), cp(20), cp(20), cp(20)};
    const Evaluations nc6Blunders = {cp(20), cp(20), cp(20), cp(20), cp(400), cp(400)};
    const Evaluations nc6Mistake = {cp(20), cp(20), cp(20), cp(20), cp(140), cp(140)};
    const Evaluations nc6Inaccuracy = {cp(20), cp(20), cp(20), cp(20), cp(90), cp(90)};
    const Evaluations nf3Blunders = {cp(20), cp(20), {{Score::Kind::Mate, 3}}, cp(-400), cp(-400), cp(-400)};
    struct Case {
        const char* what;
        Evaluations evaluations;
        std::size_t from;  // the node whose line is given
        const char* line;
        const char* written;  // empty: the game as it was
    };
    const Case cases[] = {
        {"a blunder", nc6Blunders, 3, "g8f6 f3e5 d8e7",
         "1. e4 e5 2. Nf3 (2. d4) 2... Nc6 ({[%eval 0.20]} 2... Nf6 3. Nxe5 Qe7) 3. Bc4 *"},
        {"a mistake", nc6Mistake, 3, "g8f6", "1. e4 e5 2. Nf3 (2. d4) 2... Nc6 ({[%eval 0.20]} 2... Nf6) 3. Bc4 *"},
        {"after the variations there", nf3Blunders, 2, "f1c4 g8f6",
         "1. e4 e5 2. Nf3 (2. d4) ({[%eval #3]} 2. Bc4 Nf6) 2... Nc6 3. Bc4 *"},
        {"cut at an illegal move", nc6Blunders, 3, "g8f6 e1e8 f3e5",
         "1. e4 e5 2. Nf3 (2. d4) 2... Nc6 ({[%eval 0.20]} 2... Nf6) 3. Bc4 *"},
        {"an inaccuracy", nc6Inaccuracy, 3, "g8f6", ""},
        {"no mark", even, 3, "g8f6", ""},
        {"the move played", nc6Blunders, 3, "b8c6 f1c4", ""},
        {"a variation there begins so", nf3Blunders, 2, "d2d4 e5d4", ""},
        {"its first move illegal", nc6Blunders, 3, "e7e5 f3e5", ""},
        {"no line", nc6Blunders, 2, "g8f6", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        chess::Game game = chess::readGame(kGame);
        ASSERT_FALSE(game.error);
        BestLines lines(6);
        lines[c.from] = moves(c.line);
        const int added = addBetterLines(game, c.evaluations, lines);
        const std::string written = movetext(game);
        EXPECT_EQ(written, *c.written ? c.written : kGame);
        EXPECT_EQ(added, *c.written ? 1 : 0);
        EXPECT_FALSE(chess::readGame(written).error);
    }
}

}  // namespace engine
