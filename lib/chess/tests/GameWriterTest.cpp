// A game written as PGN export text: exact form, line width, and what a
// reader must get back from it.
#include "lib/chess/GameWriter.h"
#include "lib/chess/GameReader.h"
#include "lib/chess/San.h"

#include <gtest/gtest.h>

namespace chess {

TEST(GameWriter, ExportForm)
{
    const Game game = readGame("[White \"A \\\"B\\\"\"]\n[Event \"E\"]\n[Annotator \"me\"]\n\n"
                               "1. e4 {good} e5 (1... c5 2. Nf3 ; Sicilian}\n) 2. Nf3!? $14 Nc6 1-0");
    ASSERT_FALSE(game.error) << game.error->message;
    // The roster first, the others after; a Black move gets its number back
    // after a comment or a variation.
    EXPECT_EQ(writeGame(game), "[Event \"E\"]\n"
                               "[Site \"?\"]\n"
                               "[Date \"????.??.??\"]\n"
                               "[Round \"?\"]\n"
                               "[White \"A \\\"B\\\"\"]\n"
                               "[Black \"?\"]\n"
                               "[Result \"1-0\"]\n"
                               "[Annotator \"me\"]\n"
                               "\n"
                               "1. e4 {good} 1... e5 (1... c5 2. Nf3 ;Sicilian}\n"
                               ") 2. Nf3 $5 $14 Nc6 1-0\n"
                               "\n");
}

TEST(GameWriter, LongLinesWrapAndReadBack)
{
    std::string text = "[Event \"long\"]\n\n";
    // 40 rounds of 4 main-line moves plus a 2-move variation give 1 + 160 + 80 = 241 nodes.
    for (int i = 0; i < 40; ++i)
        text += std::to_string(2 * i + 1) + ". Nf3 {a comment of several words [%eval 0.17] [%clk 0:03:00]} Nf6 " +
                std::to_string(2 * i + 2) + ". Ng1 (" + std::to_string(2 * i + 2) + ". Nc3 Nc6) Ng8 ";
    text += "*";
    const Game game = readGame(text);
    ASSERT_FALSE(game.error) << game.error->message;
    const std::string written = writeGame(game);
    std::size_t start = 0;
    int lines = 0;
    // The written text ends in "\n\n", so every line, including the last empty one, is found by
    // its newline.
    while (start < written.size()) {
        const std::size_t end = written.find('\n', start);
        const std::string line = written.substr(start, end - start);
        EXPECT_LE(line.size(), 79u) << line;
        // A command stays whole on its line.
        for (std::size_t command = line.find("[%"); command != std::string::npos;
             command = line.find("[%", command + 1))
            EXPECT_NE(line.find(']', command), std::string::npos) << line;
        start = end + 1;
        ++lines;
    }
    EXPECT_GT(lines, 40);
    const Game again = readGame(written);
    ASSERT_FALSE(again.error) << again.error->message;
    // Equal node counts and equal children lists at every index mean the reread tree has the same
    // shape and the same numbering.
    ASSERT_EQ(again.nodes.size(), game.nodes.size());
    for (std::size_t i = 0; i < game.nodes.size(); ++i) {
        EXPECT_EQ(again.nodes[i].san, game.nodes[i].san);
        EXPECT_EQ(again.nodes[i].children, game.nodes[i].children);
        EXPECT_EQ(again.nodes[i].commentAfter, game.nodes[i].commentAfter);
    }
}

TEST(GameWriter, BuiltGameFromAPositionSaysItsSetUp)
{
    Game game;
    // The start is a FEN with Black to move in move 30, so the writer has to number from "30...".
    game.reset(*Position::fromFen("4k3/8/8/8/8/8/4P3/4K3 b - - 0 30"));
    // addMove(parent, move) returns the new node's index. Kd7 becomes node 1, e4 node 2, and e3,
    // added as a second child of node 1, node 3, which is written as the variation "(31. e3)".
    int node = game.addMove(0, *parseSan(game.start(), "Kd7"));
    node = game.addMove(node, *parseSan(game.nodes[std::size_t(node)].position, "e4"));
    game.addMove(1, *parseSan(game.nodes[1].position, "e3"));
    const std::string written = writeGame(game);
    EXPECT_NE(written.find("[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 0 30\"]\n"), std::string::npos)
        << written;
    // No result was set, and the game is written with "*".
    EXPECT_NE(written.find("\n30... Kd7 31. e4 (31. e3) *\n"), std::string::npos) << written;
    const Game again = readGame(written);
    EXPECT_FALSE(again.error);
    EXPECT_EQ(again.start(), game.start());
    // Four nodes: the root and the three moves.
    EXPECT_EQ(again.nodes.size(), 4u);
}

}  // namespace chess
