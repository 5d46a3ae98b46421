// Chess960: castling rights as X-FEN and Shredder-FEN write them, castling
// from any files, checked move by move against Stockfish's own count, and
// games of the variant read and written back.
#include "lib/chess/GameReader.h"
#include "lib/chess/GameWriter.h"
#include "lib/chess/Position.h"
#include "lib/chess/tests/Perft.h"
#include "testing/ExternalPrograms.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace chess {

using testing::perft;

namespace {

// Stockfish's count of the same tree, in its Chess960 mode; -1 when it gives none.
long stockfishPerft(const std::string& program, const std::string& fen, int depth)
{
    const std::string command = "printf 'setoption name UCI_Chess960 value true\\nposition fen " + fen +
                                "\\ngo perft " + std::to_string(depth) + "\\nquit\\n' | " + program + " 2>/dev/null";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    long nodes = -1;
    char line[512];
    while (std::fgets(line, sizeof line, pipe))
        std::sscanf(line, "Nodes searched: %ld", &nodes);
    ::pclose(pipe);
    return nodes;
}

}  // namespace

TEST(Chess960, MoveCountsAgreeWithStockfish)
{
    const std::string program = testkit::stockfishProgram();
    if (program.empty())
        GTEST_SKIP() << "stockfish is not installed (Debian package stockfish)";
    // Positions with castling both ways, through and onto the rooks' squares,
    // a king beside its rook, and rights of one rook of two on a side.
    const char* const fens[] = {
        "bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9",
        "2nnrbkr/p1qppppp/8/1ppb4/6PP/3PP3/PPP2P2/BQNNRBKR w HEhe - 1 9",
        "b1q1rrkb/pppppppp/3nn3/8/P7/1PPP4/4PPPP/BQNNRKRB w GE - 1 9",
        "qbbnnrkr/2pp2pp/p7/1p2pp2/8/P3PP2/1PPP1KPP/QBBNNR1R w hf - 0 9",
        "1r2k1r1/8/8/8/8/8/8/1R2K1R1 w GBgb - 0 1",
        "rk5r/8/8/8/8/8/8/RK5R w KQkq - 0 1",
        "2r1kr2/8/8/8/8/8/8/R3K2R b KQkq - 0 1",
        "1rkr4/8/8/8/8/8/8/1RKR4 w DBdb - 0 1",
    };
    for (const char* text : fens) {
        std::string error;
        const auto position = Position::fromFen(text, &error, true);
        ASSERT_TRUE(position) << text << ": " << error;
        for (int depth = 1; depth <= 3; ++depth)
            EXPECT_EQ(perft(*position, depth), stockfishPerft(program, text, depth)) << text << " depth " << depth;
    }
}

TEST(Chess960, CastlingRightsReadInEveryFormAndWrittenAsXFen)
{
    struct Case {
        const char* fen;
        const char* written;  // the castling field fen() writes
    };
    const Case cases[] = {
        {"1r2k1r1/8/8/8/8/8/8/1R2K1R1 w GBgb - 0 1", "KQkq"},
        {"1r2k1r1/8/8/8/8/8/8/1R2K1R1 w KQkq - 0 1", "KQkq"},
        // Two rooks on the king's side: the inner one is named by its file.
        {"4k3/8/8/8/8/8/8/4KRR1 w F - 0 1", "F"},
        {"4k3/8/8/8/8/8/8/4KRR1 w G - 0 1", "K"},
        {"4k3/8/8/8/8/8/8/4KRR1 w K - 0 1", "K"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto position = Position::fromFen(c.fen, &error);
        ASSERT_TRUE(position) << c.fen << ": " << error;
        EXPECT_TRUE(position->isChess960()) << c.fen;
        const std::string fen = position->fen();
        EXPECT_EQ(fen.substr(fen.find(' ', fen.find(' ') + 1) + 1, std::string(c.written).size()), c.written)
            << c.fen;
        EXPECT_EQ(Position::fromFen(fen), position) << c.fen << " written " << fen;
    }
    // As in chess, KQkq in the usual places is castling as in chess.
    EXPECT_FALSE(Position::starting().isChess960());
}

TEST(Chess960, GamesOfTheVariantCastleEitherWayTheyAreWritten)
{
    const std::string tags = "[Variant \"Chess960\"]\n[SetUp \"1\"]\n[FEN \"1r2k2r/8/8/8/8/8/8/1R2K1R1 w GBhb - 0 1\"]\n\n";
    const std::string after = "2kr3r/8/8/8/8/8/8/1R3RK1 w - - 2 2";
    for (const char* moves : {"1. O-O O-O-O *", "1. e1g1 e8b8 *", "1. 0-0 0-0-0 *"}) {
        const Game game = readGame(tags + moves);
        ASSERT_FALSE(game.error) << moves << ": " << game.error->message;
        ASSERT_EQ(game.nodes.size(), 3u) << moves;
        EXPECT_EQ(game.nodes[1].san, "O-O") << moves;
        EXPECT_EQ(game.nodes[2].san, "O-O-O") << moves;
        EXPECT_EQ(game.nodes[2].position.fen(), after) << moves;
        const Game again = readGame(writeGame(game));
        ASSERT_FALSE(again.error) << writeGame(game);
        EXPECT_EQ(again.nodes[2].position.fen(), after);
    }
    // The usual start in a game of the variant: the king takes its rook to castle.
    const Game fromStart =
        readGame("[Variant \"chess 960\"]\n\n1. Nf3 Nf6 2. g3 g6 3. Bg2 Bg7 4. O-O O-O 5. d3 d6 *");
    ASSERT_FALSE(fromStart.error) << fromStart.error->message;
    EXPECT_EQ(fromStart.nodes[7].move, (Move{4, 7}));
    EXPECT_EQ(fromStart.nodes.back().position.placement(), "rnbq1rk1/ppp1ppbp/3p1np1/8/8/3P1NP1/PPP1PPBP/RNBQ1RK1");
}

}  // namespace chess
