#include "programs/board/BoardGame.h"

#include <gtest/gtest.h>

using namespace chess;

namespace {

constexpr std::uint32_t kReset = BoardGame::kResetMessage;
constexpr std::uint32_t kMove = BoardGame::kMoveMessage;

BoardGame afterRuyLopez()
{
    BoardGame game;
    for (std::int64_t code : {1571, 9764, 2602, 10773, 3596})  // e4 e5 Nf3 Nc6 Bb5
        game.handle(kMove, code, 0);
    return game;
}

}  // namespace

TEST(BoardGame, PlaysCodesAndResets)
{
    BoardGame game = afterRuyLopez();
    EXPECT_EQ(game.position().placement(), "r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R");
    EXPECT_EQ(game.position().sideToMove(), Colour::Black);
    ASSERT_TRUE(game.lastMove());
    EXPECT_EQ(squareName(game.lastMove()->from) + squareName(game.lastMove()->to), "f1b5");

    game.handle(kReset, 1, 0);  // not the reset command
    game.handle(1000, 1026, 0);
    EXPECT_EQ(game.position().sideToMove(), Colour::Black);

    game.handle(kReset, BoardGame::kResetParam, 0);
    EXPECT_EQ(game.position().placement(), Position::starting().placement());
    EXPECT_EQ(game.position().sideToMove(), Colour::White);
    EXPECT_FALSE(game.lastMove());
}

// Any value may arrive: each one either makes a move or leaves the game as it was.
TEST(BoardGame, EverySixteenBitValueMovesOrLeavesThePositionUnchanged)
{
    const BoardGame before = afterRuyLopez();
    int moved = 0;
    for (std::int64_t value = -40000; value <= 0x1ffff; ++value) {
        BoardGame game = before;
        game.handle(kMove, value, 0);
        if (game.position().sideToMove() != before.position().sideToMove()) {
            ++moved;
            EXPECT_TRUE(value >= 0x2000 && value < 0x8000) << value;  // Black's codes only
        } else {
            ASSERT_EQ(game.position().placement(), before.position().placement()) << value;
            ASSERT_EQ(game.lastMove(), before.lastMove()) << value;
            ASSERT_NE(game.status().find("refused"), std::string::npos) << value;
        }
    }
    EXPECT_GT(moved, 0);
}

// A move by hand counts only when legal, and marks the position as changed until the next reset.
TEST(BoardGame, MovesByHandMarkThePositionUntilReset)
{
    BoardGame game = afterRuyLopez();
    EXPECT_FALSE(game.changedByHand());
    game.playByHand({squareAt(0, 6), squareAt(0, 3)});  // a7-a4: not a pawn's move
    EXPECT_FALSE(game.changedByHand());
    EXPECT_EQ(game.position().sideToMove(), Colour::Black);

    game.playByHand({squareAt(0, 6), squareAt(0, 5)});  // a6
    EXPECT_TRUE(game.changedByHand());
    EXPECT_EQ(game.position().placement(), "r1bqkbnr/1ppp1ppp/p1n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R");
    game.handle(kMove, 3587, 0);  // Ba4: the messages go on from the position on the board
    EXPECT_EQ(game.position().at(squareAt(0, 3)).kind, PieceKind::Bishop);
    EXPECT_TRUE(game.changedByHand());

    game.handle(kReset, BoardGame::kResetParam, 0);
    EXPECT_FALSE(game.changedByHand());
}
