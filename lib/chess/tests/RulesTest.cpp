// Move generation by perft counts, SAN both ways and FEN both ways, each a
// table of the cases that tell a right implementation from a near miss.
#include "lib/chess/Position.h"
#include "lib/chess/tests/Perft.h"
#include "lib/chess/San.h"

#include <gtest/gtest.h>

namespace chess {

using testing::perft;

namespace {

// A FEN that does not read records a test failure and gives a default Position, so the rest of the
// test still runs.
Position fen(const char* text)
{
    std::string error;
    const auto position = Position::fromFen(text, &error);
    EXPECT_TRUE(position) << text << ": " << error;
    return position.value_or(Position{});
}

Square square(const char* name)
{
    return squareAt(name[0] - 'a', name[1] - '1');
}

// "e2e4", "e7e8n", "--"
Move move(const std::string& text)
{
    if (text == "--")
        return Move::null();
    Move m{square(text.c_str()), square(text.c_str() + 2)};
    // The fifth letter is looked up in " pnbrqk", where index 0 is the blank, so 'q' gives kind 5.
    if (text.size() == 5)
        m.promotion = PieceKind(std::string(" pnbrqk").find(text[4]));
    return m;
}

const char* const kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const char* const kRooks = "4k3/8/8/8/R6R/8/8/R3K3 w - - 0 1";    // a1, a4, h4
const char* const kQueens = "4k3/8/8/8/8/Q1Q5/8/Q3K3 w - - 0 1";  // a1, a3, c3 all reach b2
const char* const kKnights = "4k3/8/8/8/N7/8/N7/4K3 w - - 0 1";   // a2, a4 both reach c3
const char* const kPromotion = "1n2k3/P7/8/8/8/8/8/4K3 w - - 0 1";
const char* const kEnPassant = "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1";
const char* const kCastles = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
const char* const kPinned = "4k3/8/8/8/8/8/8/r1N1K1N1 w - - 0 1";  // c1 pinned; c1 and g1 reach e2
const char* const kCaptures = "4k3/8/8/3p4/4P3/2N5/8/4K3 w - - 0 1";

// A move in a position and a SAN that names it.
struct SanCase {
    const char* fen;
    const char* san;
    const char* move;  // as move() reads it
};

}  // namespace

// Counts published with the positions; they catch castling through check,
// en passant pins, promotions to every piece and discovered checks.
TEST(Rules, PerftCountsOfKnownPositions)
{
    struct Case {
        const char* fen;
        std::vector<long> counts;  // depth 1, 2, ...
    };
    const Case cases[] = {
        {kStart, {20, 400, 8902, 197281}},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", {48, 2039, 97862}},
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", {14, 191, 2812, 43238}},
        {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", {6, 264, 9467}},
        {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", {44, 1486, 62379}},
    };
    // perft at depth d counts the leaves of the legal-move tree d plies deep, so c.counts[0] is
    // the number of legal moves.
    for (const Case& c : cases)
        for (std::size_t depth = 1; depth <= c.counts.size(); ++depth)
            EXPECT_EQ(perft(fen(c.fen), int(depth)), c.counts[depth - 1]) << c.fen << " depth " << depth;
}

TEST(Rules, MateAndStalemate)
{
    // The queen on g7, defended by the king on g6, checks the king on h8 and covers every flight
    // square.
    EXPECT_TRUE(fen("7k/6Q1/6K1/8/8/8/8/8 b - - 0 1").isCheckmate());
    EXPECT_FALSE(fen("7k/6Q1/6K1/8/8/8/8/8 b - - 0 1").isStalemate());
    // With the queen on f7, h8 is not attacked, but g8, g7 and h7 are, so Black has no move.
    EXPECT_TRUE(fen("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1").isStalemate());
    EXPECT_FALSE(fen("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1").inCheck());
    EXPECT_FALSE(fen(kStart).isCheckmate());
    EXPECT_FALSE(fen(kStart).isStalemate());
}

// The forms other writers use; the canonical ones are read back below.
TEST(Rules, SanReadsEveryWrittenForm)
{
    // "Z0" is a null move. "N4c3" picks a knight by rank. "ab8=B" is a pawn capture without x.
    // "0-0" uses zeros. In kCastles, "Ra8" captures on a8 without x. In the last castling case,
    // the rook on f8 bears on f1, which the queenside castling never crosses.
    const SanCase cases[] = {
        {kStart, "Ng1f3", "g1f3"},       {kStart, "Ng1-f3", "g1f3"},
        {kStart, "e2e4", "e2e4"},        {kStart, "e2-e4", "e2e4"},
        {kStart, "Nf3!?", "g1f3"},       {kStart, "Nf3?!", "g1f3"},
        {kStart, "e4!!", "e2e4"},        {kStart, "e4??", "e2e4"},
        {kStart, "e4!", "e2e4"},         {kStart, "Z0", "--"},
        {kRooks, "Ra1a2", "a1a2"},       {kQueens, "Qc3xb2", "c3b2"},
        {kKnights, "N4c3", "a4c3"},      {kPromotion, "a8=Q", "a7a8q"},
        {kPromotion, "a8Q", "a7a8q"},    {kPromotion, "ab8=B", "a7b8b"},
        {kPromotion, "axb8Q+", "a7b8q"}, {kEnPassant, "exd6e.p.", "e5d6"},
        {kEnPassant, "ed6", "e5d6"},     {kEnPassant, "e5d6", "e5d6"},
        {kCastles, "0-0", "e1g1"},       {kCastles, "0-0-0+", "e1c1"},
        {kCastles, "Ra8", "a1a8"},       {"4kr2/8/8/8/8/8/8/R3K2R w KQ - 0 1", "O-O-O", "e1c1"},
        {kCaptures, "ed5", "e4d5"},      {kCaptures, "Nd5", "c3d5"},
    };
    for (const SanCase& c : cases) {
        std::string error;
        const auto parsed = parseSan(fen(c.fen), c.san, &error);
        ASSERT_TRUE(parsed) << c.san << " in " << c.fen << ": " << error;
        EXPECT_EQ(*parsed, move(c.move)) << c.san << " in " << c.fen;
    }
}

TEST(Rules, SanThatNamesNoMoveOrManySaysWhy)
{
    // For kRooks, a1 and a4 share a file, so "Ra3" needs a rank; a4 and h4 share a rank, so "Rd4"
    // needs a file. In kQueens, a3 shares a file with a1 and a rank with c3, so it is named by its
    // whole square. "Qab2" narrows the candidates to the a-file and "Q3b2" to the third rank.
    struct Case {
        const char* fen;
        const char* san;
        std::vector<const char*> said;  // every part must be in the error
    };
    const Case cases[] = {
        {kStart, "Ne5", {"no knight can move to e5"}},
        {kStart, "e5", {"no pawn can move to e5"}},
        {kStart, "Ke2", {"no king can move to e2"}},
        {kStart, "xyz", {"not a move"}},
        {kStart, "", {"not a move"}},
        {kStart, "Qh9", {"not a move"}},
        {kStart, "O-O", {"O-O", "between king and rook"}},
        {kRooks, "Ra3", {"ambiguous", "R1a3", "R4a3"}},
        {kRooks, "Rd4", {"ambiguous", "Rad4", "Rhd4"}},
        {kQueens, "Qb2", {"ambiguous", "Q1b2", "Qa3b2", "Qcb2"}},
        {kQueens, "Qab2", {"ambiguous", "Q1b2", "Qa3b2"}},
        {kQueens, "Q3b2", {"ambiguous", "Qa3b2", "Qcb2"}},
        {kPinned, "Nce2", {"leaves the king in check"}},
        {kPinned, "Nd3", {"leaves the king in check"}},
        {kPromotion, "a8", {"promotion piece"}},
        {kPromotion, "a8=K", {"no such promotion piece"}},
        {kCaptures, "Nd5=Q", {"only a pawn"}},
        {kCaptures, "xd5", {"not a move"}},
        {"4k3/8/8/8/8/8/8/R3K2R w - - 0 1", "O-O", {"no castling right"}},
        {"4kr2/8/8/8/8/8/8/R3K2R w KQ - 0 1", "O-O", {"attacked square"}},
        {"4k3/8/8/8/8/8/8/R2QK2R w KQ - 0 1", "O-O-O", {"between king and rook"}},
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "O-O-O", {"no castling right"}},
        {"4k3/8/8/8/8/8/8/4r1KR w - - 0 1", "O-O", {"no castling right"}},
        {"4k3/4r3/8/8/8/8/8/4K2R w K - 0 1", "O-O", {"in check"}},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto parsed = parseSan(fen(c.fen), c.san, &error);
        EXPECT_FALSE(parsed) << c.san << " in " << c.fen;
        for (const char* part : c.said)
            EXPECT_NE(error.find(part), std::string::npos) << c.san << " in " << c.fen << ": " << error;
    }
}

// "Ra8+" needs no rank from a4 because a4 blocks the a1 rook's path. "Ne2" needs no file because
// the c1 knight is pinned. In "O-O+", the rook lands on f1 and checks the king on f8.
TEST(Rules, SanOutIsCanonical)
{
    const SanCase cases[] = {
        {kStart, "e4", "e2e4"},
        {kStart, "Nf3", "g1f3"},
        {kStart, "--", "--"},
        {kRooks, "R4a2", "a4a2"},
        {kRooks, "R1a2", "a1a2"},
        {kRooks, "Rhd4", "h4d4"},
        {kRooks, "Rad4", "a4d4"},
        {kRooks, "Ra8+", "a4a8"},
        {kQueens, "Q1b2", "a1b2"},
        {kQueens, "Qa3b2", "a3b2"},
        {kQueens, "Qcb2", "c3b2"},
        {kKnights, "N2c3", "a2c3"},
        {kPromotion, "axb8=R+", "a7b8r"},
        {kPromotion, "a8=N", "a7a8n"},
        {kPromotion, "axb8=Q+", "a7b8q"},
        {kEnPassant, "exd6", "e5d6"},
        {kCastles, "O-O", "e1g1"},
        {kCastles, "O-O-O", "e1c1"},
        {kCastles, "Rxa8+", "a1a8"},
        {"5k2/8/8/8/8/8/8/4K2R w K - 0 1", "O-O+", "e1g1"},
        {kPinned, "Ne2", "g1e2"},
        {kCaptures, "exd5", "e4d5"},
        {kCaptures, "Nxd5", "c3d5"},
        {"6k1/5ppp/8/8/8/8/8/R3K3 w - - 0 1", "Ra8#", "a1a8"},
        {"7k/Q7/6K1/8/8/8/8/8 w - - 0 1", "Qg7#", "a7g7"},
    };
    for (const SanCase& c : cases) {
        // toSan must give exactly the canonical text, disambiguation and check or mate marks
        // included.
        EXPECT_EQ(toSan(fen(c.fen), move(c.move)), c.san) << c.move << " in " << c.fen;
        // What it writes reads back as the same move.
        EXPECT_EQ(parseSan(fen(c.fen), c.san), move(c.move)) << c.san << " in " << c.fen;
    }
}

TEST(Rules, FenRoundTrips)
{
    const char* const cases[] = {
        kStart,
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3",
        "rnbqkbnr/pppp1ppp/8/8/3Pp3/8/PPP1PPPP/RNBQKBNR b Kq d3 0 3",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 12 57",
    };
    for (const char* text : cases)
        EXPECT_EQ(fen(text).fen(), text);
    // The counters may be left out; a move number 0 counts as 1.
    EXPECT_EQ(fen("4k3/8/8/8/8/8/8/4K3 b -").fen(), "4k3/8/8/8/8/8/8/4K3 b - - 0 1");
    EXPECT_EQ(fen("4k3/8/8/8/8/8/8/4K3 w - - 3 0").fen(), "4k3/8/8/8/8/8/8/4K3 w - - 3 1");
}

TEST(Rules, FenPlayedOnCountsAndMarksEnPassant)
{
    Position position = fen(kStart);
    // Trace of the move number: e2e4 and g8f6 make move 2, e4e5 and d7d5 move 3, g1f3 and Black's
    // "--" move 4 with White to move. The d6 square set by d7d5 is gone after Nf3.
    for (const char* m : {"e2e4", "g8f6", "e4e5", "d7d5", "g1f3", "--"})
        position.play(move(m));
    // The en passant square follows every double step, as pgn-extract writes it;
    // the null move passes the turn and clears it, the clock counts on.
    EXPECT_EQ(position.fen(), "rnbqkb1r/ppp1pppp/5n2/3pP3/8/5N2/PPPP1PPP/RNBQKB1R w KQkq - 1 4");
}

TEST(Rules, FenErrorsSayWhatIsWrong)
{
    struct Case {
        const char* fen;
        const char* said;
    };
    // "A" and "B" are castling rights named by a rook's file. The last case is refused because the
    // side not to move stands in check.
    const Case cases[] = {
        {"", "empty"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN w KQkq - 0 1", "8 ranks of 8 squares"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPP/RNBQKBNR w KQkq - 0 1", "rank 2 has 7 squares"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1", "8 ranks"},
        {"rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "more than 8 squares"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/8 w KQkq - 0 1", "more than 8 ranks"},
        {"rnbqkbnr/pppppppp/08/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "'0' counts no squares"},
        {"rnbqkbnr/ppppxppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "unknown piece letter 'x'"},
        {"rnbq1bnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQ - 0 1", "Black has no king"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNK w - - 0 1", "White has more than one king"},
        {"P3k3/8/8/8/8/8/8/4K3 w - - 0 1", "White pawn on the last rank (a8)"},
        {"4k3/8/8/8/8/8/8/p3K3 w - - 0 1", "Black pawn on the first rank (a1)"},
        {"4k3/8/8/8/8/QQQQQQQQ/PPPPPPPP/4K3 w - - 0 1", "White has 17 pieces, more than 16"},
        {"4k3/8/8/8/8/P7/PPPPPPPP/4K3 w - - 0 1", "White has 9 pawns"},
        {"4k3/8/8/8/8/8/8/4K3 w K - 0 1", "castling right K without its rook"},
        {"r3k3/8/8/8/8/8/8/4K3 w k - 0 1", "castling right k without its rook"},
        {"4k3/8/8/8/8/8/4K3/R7 w A - 0 1", "castling right A without a white king on its first rank"},
        {"4k3/8/8/8/8/8/8/R3K3 w B - 0 1", "castling right B without its rook"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1", "'x' is not w or b"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", "no side to move"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkx - 0 1", "castling field"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e3 0 1", "does not follow a pawn's double step"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq z9 0 1", "is not a square"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - x 1", "half-move clock"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 -1", "move number"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 extra", "text after"},
        {"4k3/8/8/8/8/8/8/r3K3 b - - 0 1", "White is in check but not to move"},
    };
    // Each FEN must be refused, and its message must contain the expected words.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Position::fromFen(c.fen, &error)) << c.fen;
        EXPECT_NE(error.find(c.said), std::string::npos) << c.fen << ": " << error;
    }
}

}  // namespace chess
