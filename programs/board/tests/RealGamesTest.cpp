// Move codes of real games, encoded from their SAN, must each resolve to
// exactly one legal move, and the board must follow the games to their end.
#include "programs/board/MoveResolver.h"
#include "testing/SanMoveCode.h"

#include "lib/chess/GameReader.h"
#include "testing/SourceSan.h"
#include "testing/TestData.h"

#include <gtest/gtest.h>

using namespace chess;

namespace {

// A game as a program posts it: from its start, the SAN of its main line as
// the text writes it, check signs and all.
struct WrittenGame {
    Position start;
    std::vector<std::string> moves;
    std::string fault;  // why the chess core could not read it
};

std::vector<WrittenGame> readCollection(const std::string& text)
{
    std::vector<WrittenGame> games;
    std::vector<std::size_t> offsets;
    GameReader reader(text, testkit::encodingOf(text));
    Game game;
    while (reader.next(game)) {
        games.push_back({game.start(), {}, game.error ? game.error->message : std::string()});
        offsets.push_back(reader.gameOffset());
    }
    offsets.push_back(text.size());
    for (std::size_t i = 0; i < games.size(); ++i)
        games[i].moves =
            testkit::mainLineTokens(std::string_view(text).substr(offsets[i], offsets[i + 1] - offsets[i]));
    return games;
}

struct Replay {
    Position position;
    int movesPlayed = 0;
    std::string fault;  // the first move that did not resolve or whose check sign does not hold
};

Replay replay(const WrittenGame& game)
{
    Replay result;
    result.position = game.start;
    if (!game.fault.empty()) {
        result.fault = "not read: " + game.fault;
        return result;
    }
    for (std::string san : game.moves) {
        while (!san.empty() && (san.back() == '!' || san.back() == '?'))
            san.pop_back();  // a glyph the writer joined to the move
        const auto encoded = testkit::encodeSan(san, int(result.position.sideToMove()));
        if (!encoded)
            break;  // a null move or the like ends what a program would post
        const Resolution resolution = resolveMoveCode(result.position, encoded->code);
        if (resolution.outcome != Resolution::Outcome::Resolved) {
            result.fault = san + ": " + std::to_string(resolution.candidates) + " candidates";
            return result;
        }
        Move move = resolution.move;
        if (move.promotion != PieceKind::None && encoded->promotion != 0)
            move.promotion = PieceKind(
                std::string_view("??NBRQ").find(encoded->promotion));  // the game's own choice, so that it can go on
        result.position.play(move);
        ++result.movesPlayed;
        const bool check = result.position.inCheck(result.position.sideToMove());
        const bool mate = check && !result.position.hasLegalMove();
        if ((encoded->check && !check) || (encoded->mate && !mate)) {
            result.fault = san + ": no such check or mate";
            return result;
        }
    }
    return result;
}

}  // namespace

TEST(RealGames, EveryMoveOfTheCollectionResolvesToOneLegalMove)
{
    const auto games = readCollection(testkit::readFile(testkit::bookRealFile()));
    ASSERT_GT(games.size(), 15000u);

    long moves = 0;
    int faults = 0;
    for (std::size_t i = 0; i < games.size(); ++i) {
        const Replay result = replay(games[i]);
        moves += result.movesPlayed;
        if (!result.fault.empty() && ++faults <= 10)
            ADD_FAILURE() << "game " << i + 1 << ", after " << result.movesPlayed << " moves: " << result.fault;
    }
    EXPECT_EQ(faults, 0);
    EXPECT_GT(moves, 1000000);
}

TEST(RealGames, FamousGamesEndInTheirKnownPositions)
{
    struct Case {
        const char* name;
        const char* moves;
        const char* finalPlacement;
    };
    const Case cases[] = {
        {"Morphy - Duke of Brunswick and Count Isouard, Paris 1858",
         "1.e4 e5 2.Nf3 d6 3.d4 Bg4 4.dxe5 Bxf3 5.Qxf3 dxe5 6.Bc4 Nf6 7.Qb3 Qe7 8.Nc3 c6 9.Bg5 b5 "
         "10.Nxb5 cxb5 11.Bxb5+ Nbd7 12.O-O-O Rd8 13.Rxd7 Rxd7 14.Rd1 Qe6 15.Bxd7+ Nxd7 16.Qb8+ Nxb8 "
         "17.Rd8# 1-0",
         "1n1Rkb1r/p4ppp/4q3/4p1B1/4P3/8/PPP2PPP/2K5"},
        {"Anderssen - Kieseritzky, London 1851",
         "1.e4 e5 2.f4 exf4 3.Bc4 Qh4+ 4.Kf1 b5 5.Bxb5 Nf6 6.Nf3 Qh6 7.d3 Nh5 8.Nh4 Qg5 9.Nf5 c6 "
         "10.g4 Nf6 11.Rg1 cxb5 12.h4 Qg6 13.h5 Qg5 14.Qf3 Ng8 15.Bxf4 Qf6 16.Nc3 Bc5 17.Nd5 Qxb2 "
         "18.Bd6 Bxg1 19.e5 Qxa1+ 20.Ke2 Na6 21.Nxg7+ Kd8 22.Qf6+ Nxf6 23.Be7# 1-0",
         "r1bk3r/p2pBpNp/n4n2/1p1NP2P/6P1/3P4/P1P1K3/q5b1"},
        {"Deep Blue - Kasparov, New York 1997, game 6",
         "1.e4 c6 2.d4 d5 3.Nc3 dxe4 4.Nxe4 Nd7 5.Ng5 Ngf6 6.Bd3 e6 7.N1f3 h6 8.Nxe6 Qe7 9.O-O fxe6 "
         "10.Bg6+ Kd8 11.Bf4 b5 12.a4 Bb7 13.Re1 Nd5 14.Bg3 Kc8 15.axb5 cxb5 16.Qd3 Bc6 17.Bf5 exf5 "
         "18.Rxe7 Bxe7 19.c4 1-0",
         "r1k4r/p2nb1p1/2b4p/1p1n1p2/2PP4/3Q1NB1/1P3PPP/R5K1"},
    };
    for (const Case& c : cases) {
        const WrittenGame game{Position::starting(), testkit::mainLineTokens(c.moves), {}};
        const Replay result = replay(game);
        EXPECT_EQ(result.fault, "") << c.name;
        EXPECT_EQ(result.movesPlayed, int(game.moves.size())) << c.name;
        EXPECT_EQ(result.position.placement(), c.finalPlacement) << c.name;
    }
}
