/*
 * Tests resolveMoveCode on positions built from FEN. The first test checks the outcome of each
 * case and, when resolved, the move's origin and destination. The second plays each special move
 * it resolves and compares the whole placement, so the castling rook, the pawn taken en passant
 * and the new queen are checked as well.
 */
#include "programs/board/MoveResolver.h"

#include <gtest/gtest.h>

using namespace chess;

namespace {

// Packs the fields by multiplying in the same order as the code's bits: rank flag, colour, piece,
// origin (16 values), file, rank. For example, code(false, kWhite, kKnight, kNone, "f3") =
// ((2*16+8)*8+5)*8+2 = 2602.
std::int64_t code(bool rankFlag, int colour, int piece, int from, const char* destination)
{
    const int file = destination[0] - 'a';
    const int rank = destination[1] - '1';
    return ((((int(rankFlag) * 2 + colour) * 8 + piece) * 16 + from) * 8 + file) * 8 + rank;
}

// Piece kinds are numbered as the codes number them. kNone (8) is the origin that names neither
// file nor rank.
constexpr int kKnight = 2, kRook = 4, kKing = 6, kPawn = 1, kNone = 8;
constexpr int kWhite = 0, kBlack = 1;

Square at(const char* name)
{
    return squareAt(name[0] - 'a', name[1] - '1');
}

}  // namespace

TEST(MoveResolver, FindsTheOneLegalMoveOrRefuses)
{
    using O = Resolution::Outcome;
    struct Case {
        const char* what;
        const char* fen;
        std::int64_t code;
        O outcome;
        const char* from;  // of the resolved move
        const char* to;
    };
    // The knight on c3 stands between the bishop on b4 and the king on e1, so only the g3 knight
    // may reach e2.
    const char* pinned = "4k3/8/8/8/1b6/2N3N1/8/4K3 w - - 0 1";
    const char* twoKnights = "4k3/8/8/8/8/2N3N1/8/4K3 w - - 0 1";
    // Both rooks can reach a3 along file a. Only a rank named with the rank flag (0 or 4) tells
    // them apart.
    const char* twoRooks = "4k3/8/8/R7/8/8/8/R3K3 w - - 0 1";
    const char* castles = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
    // The rook on f2 covers f1, which the king crosses when castling king side. It attacks neither
    // d1 nor c1, so queen side castling stays legal.
    const char* throughCheck = "4k3/8/8/8/8/8/5r2/R3K2R w KQ - 0 1";
    // The cases from piece 0 onwards are codes that do not decode: a piece outside 1-6, an origin
    // above 8, a set bit 15, a negative value, or a bit past 16. Each is refused before the
    // position is looked at.
    const Case cases[] = {
        {"a pinned knight does not count", pinned, code(false, kWhite, kKnight, kNone, "e2"), O::Resolved, "g3", "e2"},
        {"the pinned knight named", pinned, code(false, kWhite, kKnight, 2, "e2"), O::NoLegalMove, "", ""},
        {"two knights, none named", twoKnights, code(false, kWhite, kKnight, kNone, "e2"), O::Ambiguous, "", ""},
        {"two knights, file named", twoKnights, code(false, kWhite, kKnight, 6, "e2"), O::Resolved, "g3", "e2"},
        {"two rooks, rank 1 named", twoRooks, code(true, kWhite, kRook, 0, "a3"), O::Resolved, "a1", "a3"},
        {"two rooks, rank 5 named", twoRooks, code(true, kWhite, kRook, 4, "a3"), O::Resolved, "a5", "a3"},
        {"two rooks, none named", twoRooks, code(false, kWhite, kRook, kNone, "a3"), O::Ambiguous, "", ""},
        {"origin 8 with the rank flag names none", twoRooks, code(true, kWhite, kRook, kNone, "a3"), O::Ambiguous, "",
         ""},
        {"king side castling", castles, code(false, kWhite, kKing, 4, "g1"), O::Resolved, "e1", "g1"},
        {"queen side castling", castles, code(false, kWhite, kKing, 4, "c1"), O::Resolved, "e1", "c1"},
        {"castling through an attacked square", throughCheck, code(false, kWhite, kKing, 4, "g1"), O::NoLegalMove, "",
         ""},
        {"castling on the other side", throughCheck, code(false, kWhite, kKing, 4, "c1"), O::Resolved, "e1", "c1"},
        {"castling without the right", "4k3/8/8/8/8/8/8/R3K2R w - - 0 1", code(false, kWhite, kKing, 4, "g1"),
         O::NoLegalMove, "", ""},
        {"en passant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", code(false, kWhite, kPawn, 4, "d6"), O::Resolved, "e5",
         "d6"},
        {"no piece of that kind", castles, code(false, kWhite, kKnight, kNone, "c3"), O::NoLegalMove, "", ""},
        {"the side not to move", castles, code(false, kBlack, kKing, 4, "g8"), O::WrongSide, "", ""},
        {"piece 0", castles, code(false, kWhite, 0, kNone, "e2"), O::InvalidCode, "", ""},
        {"piece 7", castles, code(false, kWhite, 7, kNone, "e2"), O::InvalidCode, "", ""},
        {"origin 9", castles, code(false, kWhite, kRook, 9, "a3"), O::InvalidCode, "", ""},
        {"bit 15 set", castles, 0x8000 | code(false, kWhite, kKing, 4, "g1"), O::InvalidCode, "", ""},
        {"negative", castles, -1, O::InvalidCode, "", ""},
        {"beyond 16 bits", castles, 0x10000 | code(false, kWhite, kKing, 4, "g1"), O::InvalidCode, "", ""},
    };
    for (const Case& c : cases) {
        const Resolution resolution = resolveMoveCode(*Position::fromFen(c.fen), c.code);
        EXPECT_EQ(resolution.outcome, c.outcome) << c.what;
        // The expected squares are given only for resolved cases, so they are compared only when
        // both sides say resolved.
        if (c.outcome == O::Resolved && resolution.outcome == O::Resolved) {
            EXPECT_EQ(resolution.move.from, at(c.from)) << c.what;
            EXPECT_EQ(resolution.move.to, at(c.to)) << c.what;
        }
    }
}

TEST(MoveResolver, SpecialMovesMoveTheOtherPieces)
{
    struct Case {
        const char* fen;
        std::int64_t code;
        const char* placement;
    };
    // In order: Black castles queen side (the rook goes a8 to d8), en passant takes the d5 pawn,
    // a7 takes on b8, and a2 moves to a1. In both pawn cases the code names no piece, and the
    // placement expects a queen.
    const Case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", code(false, kBlack, kKing, 4, "c8"), "2kr3r/8/8/8/8/8/8/R3K2R"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", code(false, kWhite, kPawn, 4, "d6"), "4k3/8/3P4/8/8/8/8/4K3"},
        {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", code(false, kWhite, kPawn, 0, "b8"), "1Q2k3/8/8/8/8/8/8/4K3"},
        {"4k3/8/8/8/8/8/p7/4K3 b - - 0 1", code(false, kBlack, kPawn, kNone, "a1"), "4k3/8/8/8/8/8/8/q3K3"},
    };
    for (const Case& c : cases) {
        Position position = *Position::fromFen(c.fen);
        const Resolution resolution = resolveMoveCode(position, c.code);
        // An assertion, not an expectation: the resolved move is played on the next line.
        ASSERT_EQ(resolution.outcome, Resolution::Outcome::Resolved) << c.fen;
        position.play(resolution.move);
        EXPECT_EQ(position.placement(), c.placement) << c.fen;
    }
}
