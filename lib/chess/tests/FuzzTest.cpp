// The game reader and the FEN reader on damaged and random input: a seeded
// mutator, run a fixed number of times (also in the sanitizer build). Whatever
// comes in, what comes out is a consistent game of legal moves that reads back
// the same once written.
#include "testing/TestData.h"

#include "lib/chess/GameReader.h"
#include "lib/chess/GameWriter.h"
#include "lib/chess/San.h"

#include <gtest/gtest.h>

#include <random>

namespace chess::testing {

using namespace testkit;

namespace {

// Alphabet that the mutator draws inserted and replacing characters from for game text;
// randomBytes also takes half of its characters from it.
constexpr std::string_view kPgnBytes = "{}()[];$!?+#=-/.0123456789 \n\r\t\"\\%*KQRBNOZabcdefghx12345678";
// The same for FEN text, which the FEN test uses in place of the game alphabet.
constexpr std::string_view kFenBytes = "pnbrqkPNBRQK012345678/ wb-KQkqabcdefgh9x";

// Edits text at random from a seeded std::mt19937, so every run of a test sees the same sequence
// of inputs and a failing round can be replayed by its number.
class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : random_(seed) {}

    // Returns a number in [0, n) from the generator; n must be positive, which is why callers test
    // for empty text before drawing a position from its size.
    int below(int n) { return int(random_() % std::uint32_t(n)); }

    std::string mutate(std::string text, std::string_view alphabet)
    {
        // Makes 1 to 8 edits in a row on its own copy of the text, each at a random position, and
        // each later edit sees the earlier ones.
        const int edits = 1 + below(8);
        for (int i = 0; i < edits; ++i) {
            // On empty text the position is 0, the only place an insert or a cut can go; the two
            // overwriting edits skip empty text.
            const std::size_t at = text.empty() ? 0 : std::size_t(below(int(text.size())));
            // Six kinds of edit with equal odds: overwrite with a raw byte, insert an alphabet
            // character, erase up to 15 characters, copy up to 63 characters from elsewhere in the
            // text and insert them, cut the text at the position, or overwrite with an alphabet
            // character.
            switch (below(6)) {
            case 0:
                if (!text.empty())
                    text[at] = char(below(256));
                break;
            case 1:
                text.insert(at, 1, alphabet[std::size_t(below(int(alphabet.size())))]);
                break;
            case 2:
                // erase stops at the end, so an erase near the end removes fewer characters;
                // below(16) can be 0, which leaves the text as it is.
                text.erase(at, std::size_t(below(16)));
                break;
            case 3: {
                const std::size_t from = text.empty() ? 0 : std::size_t(below(int(text.size())));
                text.insert(at, text.substr(from, std::size_t(below(64))));
                break;
            }
            case 4:
                text.resize(at);
                break;
            default:
                if (!text.empty())
                    text[at] = alphabet[std::size_t(below(int(alphabet.size())))];
                break;
            }
        }
        return text;
    }

    std::string randomBytes()
    {
        // Builds up to 1999 characters, each with even odds a raw byte or an alphabet character,
        // so arbitrary bytes are mixed with PGN punctuation.
        std::string text(std::size_t(below(2000)), '\0');
        for (char& c : text)
            c = below(2) ? char(below(256)) : kPgnBytes[std::size_t(below(int(kPgnBytes.size())))];
        return text;
    }

private:
    std::mt19937 random_;
};

// Real games, with a few made ones that carry every kind of annotation.
std::vector<std::string> seedGames()
{
    // Two made games lead the list. The first has a set-up position, castling both ways, a comment
    // before the first move, glyphs, nested variations, a rest-of-line comment and a null move.
    // The second has an en passant capture marked e.p. and two promotions.
    std::vector<std::string> games = {
        "[Event \"made\"]\n[FEN \"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1\"]\n\n"
        "{start} 1. O-O $1 (1. O-O-O {long} Rd8 (1... O-O-O)) 1... O-O-O!? ; end\n2. Rxa7 -- 3. Ra8+ Kb7 *",
        "[Event \"made\"]\n\n1. e4 d5 2. e5 f5 3. exf6 e.p. gxf6 4. d4 h5 5. d5 h4 6. d6 h3 7. dxc7 hxg2 8. cxb8=N "
        "gxh1=Q 1-0",
    };
    const std::string text = readFile(sourceFile("carlsen.pgn"));
    GameReader reader(text);
    Game game;
    std::size_t last = 0;
    int count = 0;
    // Each piece runs from the reader's offset for the previous game to the offset for the current
    // one, so a game is pushed only once the next one has been read: 200 games are read, 199 are
    // pushed, and the last game read is never pushed.
    while (reader.next(game) && count++ < 200) {
        if (count > 1)
            games.push_back(text.substr(last, reader.gameOffset() - last));
        last = reader.gameOffset();
    }
    return games;
}

// Every node hangs where its parent says, holds the position its move makes
// and the canonical SAN of that move.
void expectConsistent(const Game& game, std::size_t size)
{
    ASSERT_FALSE(game.nodes.empty());
    ASSERT_EQ(game.nodes[0].parent, -1);
    for (std::size_t i = 0; i < game.nodes.size(); ++i) {
        const GameNode& node = game.nodes[i];
        // Each child must sit at a higher index than its parent, lie within range, and name that
        // parent back.
        for (int child : node.children) {
            ASSERT_GT(child, int(i));
            ASSERT_LT(child, int(game.nodes.size()));
            ASSERT_EQ(game.nodes[std::size_t(child)].parent, int(i));
        }
        if (i == 0)
            continue;
        const Position& before = game.nodes[std::size_t(node.parent)].position;
        // A null move is the only move accepted without being legal in the parent's position.
        ASSERT_TRUE(node.move.isNull() || before.isLegal(node.move)) << node.san;
        ASSERT_EQ(node.position, before.after(node.move));
        ASSERT_EQ(node.san, toSan(before, node.move));
    }
    // A game the reader stopped on must have an error offset inside the input and an error node
    // that exists.
    if (game.error) {
        ASSERT_LE(game.error->offset, size);
        ASSERT_GE(game.error->node, 0);
        ASSERT_LT(game.error->node, int(game.nodes.size()));
    }
}

// Writes the game, reads it again and requires the same moves, tree, glyphs, comments and start;
// nodes are compared at equal indices, so their order must match too.
void expectReadsBack(const Game& game)
{
    const Game again = readGame(writeGame(game));
    ASSERT_FALSE(again.error) << again.error->message << "\n" << writeGame(game);
    ASSERT_EQ(again.nodes.size(), game.nodes.size()) << writeGame(game);
    for (std::size_t i = 0; i < game.nodes.size(); ++i) {
        ASSERT_EQ(again.nodes[i].move, game.nodes[i].move);
        ASSERT_EQ(again.nodes[i].children, game.nodes[i].children);
        ASSERT_EQ(again.nodes[i].nags, game.nodes[i].nags);
        ASSERT_EQ(again.nodes[i].commentBefore, game.nodes[i].commentBefore) << writeGame(game);
        ASSERT_EQ(again.nodes[i].commentAfter, game.nodes[i].commentAfter) << writeGame(game);
    }
    ASSERT_EQ(again.start(), game.start());
    // The result is compared only when the first read found one.
    if (!game.result.empty()) {
        ASSERT_EQ(again.result, game.result);
    }
}

}  // namespace

TEST(Fuzz, DamagedGamesReadIntoConsistentGames)
{
    const std::vector<std::string> seeds = seedGames();
    ASSERT_GT(seeds.size(), 100u);
    // The seed is fixed, so a round number in the trace names the same input on every run.
    Mutator mutator(20261212);
    std::string many;
    for (int round = 0; round < 20000; ++round) {
        // Every eighth round uses random bytes; the other rounds mutate a seed game chosen at
        // random.
        const bool random = round % 8 == 7;
        const std::string text = random
                                     ? mutator.randomBytes()
                                     : mutator.mutate(seeds[std::size_t(mutator.below(int(seeds.size())))], kPgnBytes);
        SCOPED_TRACE("round " + std::to_string(round));
        // Odd rounds read the text as Latin-1 and even rounds as UTF-8.
        const Game game = readGame(text, round % 2 ? Encoding::Latin1 : Encoding::Utf8);
        expectConsistent(game, text.size());
        expectReadsBack(game);
        // An ASSERT inside a helper only leaves that helper, so the loop stops here after the
        // first fatal failure rather than running the remaining rounds on top of it.
        if (HasFatalFailure())
            return;
        // The first 4000 inputs are also joined into one text for the reader's run below.
        if (round < 4000)
            many += text;
    }
    // All of it as one text: the reader gets through, game after game.
    GameReader reader(many);
    Game game;
    std::size_t games = 0;
    std::size_t lastOffset = 0;
    while (reader.next(game)) {
        // Each game's offset must lie past the previous one, so the reader always moves forward
        // through the joined damaged text.
        ASSERT_TRUE(games == 0 || reader.gameOffset() > lastOffset);
        lastOffset = reader.gameOffset();
        ++games;
    }
    EXPECT_GT(games, 100u);
}

TEST(Fuzz, DamagedFenReadsBackOrSaysWhy)
{
    const char* const seeds[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    };
    Mutator mutator(7);
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        // below(5) matches the five seeds.
        const std::string text = mutator.mutate(seeds[mutator.below(5)], kFenBytes);
        std::string error;
        const auto position = Position::fromFen(text, &error);
        if (!position) {
            // A rejected FEN must come with a reason.
            ASSERT_FALSE(error.empty()) << text;
            continue;
        }
        ++accepted;
        // An accepted FEN is written and read again and must give the same position; then the SAN
        // of every legal move must parse back to that move.
        const auto again = Position::fromFen(position->fen());
        ASSERT_TRUE(again) << text << " -> " << position->fen();
        ASSERT_EQ(*again, *position) << text;
        for (const Move& move : position->legalMoves())
            ASSERT_EQ(parseSan(*position, toSan(*position, move)), move) << text << " " << toSan(*position, move);
    }
    EXPECT_GT(accepted, 100);
}

}  // namespace chess::testing
