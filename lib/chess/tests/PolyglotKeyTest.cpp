// Polyglot keys against the values the format publishes and against
// pgn-extract's, after every move of every test game, computed whole and
// move by move.
#include "lib/chess/GameReader.h"
#include "lib/chess/PolyglotKey.h"
#include "testing/PgnExtract.h"
#include "testing/TestData.h"

#include <gtest/gtest.h>

namespace chess {

namespace {

// The position after these moves from the start.
Position after(const std::vector<const char*>& moves)
{
    // The moves are written without numbers, which the reader accepts.
    std::string text;
    for (const char* move : moves)
        text += std::string(move) + " ";
    const Game game = readGame(text + "*");
    EXPECT_FALSE(game.error) << text;
    // With no moves, the main line is just the root, so the start position is returned.
    return game.nodes[std::size_t(game.mainLine().back())].position;
}

}  // namespace

TEST(PolyglotKey, ThePublishedValues)
{
    struct Case {
        std::vector<const char*> moves;
        std::uint64_t key;
    };
    const Case cases[] = {
        {{}, 0x463b96181691fc9cULL},
        {{"e4"}, 0x823c9b50fd114196ULL},
        {{"e4", "d5"}, 0x0756b94461c50fb0ULL},
        {{"e4", "d5", "e5"}, 0x662fafb965db29d4ULL},
        // En passant possible: the file counts.
        {{"e4", "d5", "e5", "f5"}, 0x22a48b5a8e47ff78ULL},
        {{"e4", "d5", "e5", "f5", "Ke2"}, 0x652a607ca3f242c1ULL},
        {{"e4", "d5", "e5", "f5", "Ke2", "Kf7"}, 0x00fdd303c946bdd9ULL},
        {{"a4", "b5", "h4", "b4", "c4"}, 0x3c8123ea7b067637ULL},
        {{"a4", "b5", "h4", "b4", "c4", "bxc3", "Ra3"}, 0x5c3f9b829b279560ULL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(polyglotKey(after(c.moves)), c.key) << c.moves.size() << " moves";
}

// The king on f1 castles kingside with the rook on g1, so they swap squares, and the king ends on
// square 6.
TEST(PolyglotKey, FollowsAChess960CastlingThatSwapsKingAndRook)
{
    std::string why;
    const auto start = Position::fromFen("4k3/8/8/8/8/8/8/5KR1 w G - 0 1", &why, true);
    ASSERT_TRUE(start) << why;
    const Position castled = start->after(start->castlingMove(Colour::White, true));
    ASSERT_EQ(castled.at(6).kind, PieceKind::King);
    PolyglotKeys keys;
    // The first next() on a fresh PolyglotKeys must equal the full key. The second must follow the
    // castling, where king and rook trade places.
    EXPECT_EQ(keys.next(*start), polyglotKey(*start));
    EXPECT_EQ(keys.next(castled), polyglotKey(castled));
}

TEST(PolyglotKey, AgreesWithPgnExtractAfterEveryMoveOfEveryGame)
{
    const std::string program = testkit::pgnExtractProgram();
    // Without the program the test is skipped, not failed.
    if (program.empty())
        GTEST_SKIP() << "pgn-extract is not installed (Debian package pgn-extract)";
    long compared = 0;
    PolyglotKeys keys;
    for (const std::string& file : testkit::sourceFiles()) {
        SCOPED_TRACE(file);
        const std::string text = testkit::readFile(file);
        const auto theirs = testkit::pgnExtractKeys(program, file);
        GameReader reader(text, testkit::encodingOf(text));
        Game game;
        for (std::size_t i = 0; reader.next(game); ++i) {
            // pgn-extract must have listed at least as many games as the reader returns.
            ASSERT_LT(i, theirs.size());
            if (game.error)
                continue;  // pgn-extract may read such a game further or less far
            const std::vector<int> line = game.mainLine();
            // theirs[i] holds one key per move and none for the start position, hence the - 1 and
            // the ply - 1 index.
            ASSERT_EQ(line.size() - 1, theirs[i].size()) << "game " << i + 1;
            // Whole, and move by move from the game's start.
            keys.restart();
            keys.next(game.nodes[std::size_t(line[0])].position);
            for (std::size_t ply = 1; ply < line.size(); ++ply) {
                const Position& position = game.nodes[std::size_t(line[ply])].position;
                ASSERT_EQ(polyglotKey(position), theirs[i][ply - 1]) << "game " << i + 1 << " ply " << ply;
                ASSERT_EQ(keys.next(position), theirs[i][ply - 1]) << "game " << i + 1 << " ply " << ply;
            }
            compared += long(line.size() - 1);
        }
    }
    // Both the full and the incremental keys must have been checked on over a million moves in
    // all, or the test fails.
    EXPECT_GT(compared, 1000000);
}

}  // namespace chess
