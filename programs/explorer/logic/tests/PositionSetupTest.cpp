// A position being set up: its FEN whatever stands where, and the position
// only when it is one to play from, in chess with the king and rooks where
// castling needs them.
#include "programs/explorer/logic/PositionSetup.h"

#include <gtest/gtest.h>

namespace {

chess::Square square(const char* name)
{
    return chess::squareAt(name[0] - 'a', name[1] - '1');
}

PositionSetup setupOf(const char* fen)
{
    const auto position = chess::Position::fromFen(fen);
    EXPECT_TRUE(position) << fen;
    return PositionSetup::of(position.value_or(chess::Position()));
}

}  // namespace

TEST(PositionSetup, IsAPositionOnlyWhenOneToPlayFrom)
{
    // Every field of FEN goes through the setup unchanged.
    for (const char* fen :
         {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", "r3k2r/8/8/8/8/8/8/R3K2R w Kq - 17 42"}) {
        std::string why;
        const auto position = setupOf(fen).position(&why);
        ASSERT_TRUE(position) << why;
        EXPECT_EQ(position->fen(), fen);
    }
    struct Case {
        const char* fen;
        const char* from;  // a piece moved from here to `to`, or taken off when `to` is ""
        const char* to;
        const char* why;
    };
    const Case cases[] = {
        // FEN would take these as Chess960 castling; set up as chess they are refused.
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1", "d1", "castling right K without the white king on e1"},
        {"r3k2r/8/8/8/8/8/8/R3K1R1 w Qkq - 0 1", "", "", ""},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "h1", "g1", "castling right K without its rook"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "a8", "b8", "castling right q without its rook"},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "e8", "", "Black has no king"},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "e1", "e7", "Black is in check but not to move"},
    };
    for (const Case& c : cases) {
        PositionSetup setup = setupOf(c.fen);
        if (*c.from) {
            const chess::Piece piece = setup.board[std::size_t(square(c.from))];
            setup.board[std::size_t(square(c.from))] = {};
            if (*c.to)
                setup.board[std::size_t(square(c.to))] = piece;
        }
        std::string why;
        const auto position = setup.position(&why);
        EXPECT_EQ(!position, *c.why != '\0') << c.fen << " " << c.from << "-" << c.to;
        EXPECT_EQ(why, c.why) << c.fen << " " << c.from << "-" << c.to;
    }
    // A Chess960 start keeps its castling.
    const auto chess960 = chess::Position::fromFen("1r2k1r1/8/8/8/8/8/8/1R2K1R1 w KQkq - 0 1");
    ASSERT_TRUE(chess960 && chess960->isChess960());
    const auto again = PositionSetup::of(*chess960).position(nullptr);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->isChess960());
    EXPECT_EQ(again->castlingRook(chess::Colour::White, false), square("b1"));
}
