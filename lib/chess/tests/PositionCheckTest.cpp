// A position changed square by square held to the rules FEN reading holds a
// text to: the FEN reader, refusing the same position written out, is the
// reference for its words.
#include "lib/chess/PositionCheck.h"

#include <gtest/gtest.h>

#include <sstream>

namespace chess {

namespace {

// `fen` with the squares of `edits` changed: "e1-" empties e1, "d1K" puts a white king there.
Position edited(const char* fen, const char* edits)
{
    std::optional<Position> position = Position::fromFen(fen);
    EXPECT_TRUE(position) << fen;
    std::istringstream words(edits);
    for (std::string edit; words >> edit;) {
        const Square square = squareAt(edit[0] - 'a', edit[1] - '1');
        const char letter = edit[2];
        const std::size_t kind = std::string_view(" pnbrqk").find(char(letter | 0x20));
        position->put(square,
                      letter == '-' ? Piece{} : Piece{PieceKind(kind), letter >= 'a' ? Colour::Black : Colour::White});
    }
    return *position;
}

const char* const kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const char* const kAfterE4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";
const char* const kBareKings = "4k3/8/8/8/8/8/8/4K3 w - - 0 1";

}  // namespace

TEST(PositionCheck, RefusesWhatFenRefusesInItsWords)
{
    struct Case {
        const char* fen;
        const char* edits;
        const char* why;  // empty: a position to play from
    };
    const Case cases[] = {
        {kStart, "", ""},
        {kAfterE4, "", ""},
        {kStart, "e8-", "Black has no king"},
        {kStart, "d1K", "White has more than one king"},
        {kStart, "h1p", "Black pawn on the first rank (h1)"},
        {kBareKings, "a3Q b3Q c3Q d3Q e3Q f3Q g3Q h3Q a2P b2P c2P d2P e2P f2P g2P h2P",
         "White has 17 pieces, more than 16"},
        {kBareKings, "a3P b2P c2P d2P e2P f2P g2P h2P a2P", "White has 9 pawns, more than 8"},
        {kBareKings, "e2R", "Black is in check but not to move"},
        {kBareKings, "e2r", ""},                              // the side to move may stand in check
        {kStart, "a8P", "White pawn on the last rank (a8)"},  // before White's ninth pawn
        {kStart, "h1-", "castling right K without its rook"},
        {kStart, "a8n", "castling right q without its rook"},
        {kStart, "e1- e2K", "castling right K without a white king on its first rank"},
        {kAfterE4, "e4-", "en passant square e3 does not follow a pawn's double step"},
        {kAfterE4, "e3N b1-", "en passant square e3 does not follow a pawn's double step"},
        {kAfterE4, "e4p e7-", "en passant square e3 does not follow a pawn's double step"},
    };
    for (const Case& c : cases) {
        const Position position = edited(c.fen, c.edits);
        const std::optional<std::string> why = whyIllegal(position);
        EXPECT_EQ(why.value_or(""), c.why) << c.fen << " with " << c.edits;
        // FEN reading refuses the same position, saying the same.
        std::string fenWhy;
        EXPECT_EQ(bool(Position::fromFen(position.fen(), &fenWhy)), !why) << position.fen();
        if (why) {
            EXPECT_EQ(fenWhy, *why) << position.fen();
        }
    }
}

TEST(PositionCheck, HoldsWhatFenTakesAsItIs)
{
    // FEN reads a castling right with the king off e1 as Chess960 castling,
    // and an en passant square whose pawn came from nowhere as written; a
    // position made from either square by square is refused.
    const Position offE = edited(kStart, "e1- d1K");
    ASSERT_TRUE(Position::fromFen(offE.fen()));
    EXPECT_TRUE(Position::fromFen(offE.fen())->isChess960());
    EXPECT_EQ(whyIllegal(offE).value_or(""), "castling right K without the white king on e1");
    const Position blocked = edited(kAfterE4, "e2N b1-");
    ASSERT_TRUE(Position::fromFen(blocked.fen()));
    EXPECT_EQ(whyIllegal(blocked).value_or(""), "en passant square e3 does not follow a pawn's double step");
    // In Chess960 the king castles from wherever it stands on its first rank.
    const auto chess960 = Position::fromFen("1r2k1r1/8/8/8/8/8/8/1R2K1R1 w GBgb - 0 1");
    ASSERT_TRUE(chess960 && chess960->isChess960());
    EXPECT_EQ(whyIllegal(*chess960), std::nullopt);
    Position rookGone = *chess960;
    rookGone.put(squareAt(1, 0), Piece{});
    EXPECT_EQ(whyIllegal(rookGone).value_or(""), "castling right Q without its rook");
}

}  // namespace chess
