#pragma once
// The first moves of each game of a list, kept in memory with what a tree
// counts of the game, so that the opening tree of a position is counted
// without reading the games again: each game's kept moves are replayed from
// the start only as far as the position can still come (PositionTarget), a
// few plies for most games. A game that the kept moves cannot decide (it
// may still come to the position after them) is left to its text, which a
// PositionFinder reads as before: the tree is the same either way.

#include "lib/positions/MainLineReader.h"
#include "lib/positions/OpeningTree.h"
#include "lib/positions/PositionTarget.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace positions {

class FirstMoves {
public:
    // Plies kept of each main line: a tree is seldom followed deeper. Past
    // them, only the games still able to reach the position are read again.
    static constexpr int kPlies = 40;

    // Reads the next game of the list, from its first tag line.
    void add(std::string_view gameText);
    // Gives back the room kept for more games.
    void shrink();
    std::size_t size() const { return games_.size(); }
    // The memory the kept games take, in bytes.
    std::size_t memory() const;

private:
    friend class FirstMovesTree;
    // How a game's main line goes on after its kept moves.
    enum class After : std::uint8_t {
        End,         // it ends there
        Fault,       // it ends there at a fault of the text
        More,        // it goes on
        NoPosition,  // the text gives no position to start from: it reaches none
    };
    struct Game {
        std::uint32_t movesEnd = 0;  // its moves are moves_[the game before's movesEnd, movesEnd)
        std::uint16_t whiteElo = 0, blackElo = 0, year = 0;  // 0 where the tags give none
        std::uint8_t result : 2;                             // a pgn_text::GameResult
        std::uint8_t ownStart : 1;  // it starts from a position of its own (FEN, Chess960)
        After after = After::End;
    };

    MainLineReader reader_;
    std::vector<std::uint16_t> moves_;  // every game's kept moves, one after another
    std::vector<Game> games_;
    // The starts of the games that have their own, in the games' order: few files have many.
    std::vector<std::uint32_t> ownStartGames_;
    std::vector<chess::Position> ownStarts_;
};

// The tree of one position over the kept games, counted on one thread a
// stretch of games at a time (the moves' SAN, written once, is kept between them).
class FirstMovesTree {
public:
    FirstMovesTree(const FirstMoves& kept, const chess::Position& position);

    // Counts into `tree` those of the games [from, to) that the kept moves
    // decide, and returns how many of them reach the position; appends the
    // others to `toRead`, in order: their texts decide.
    std::uint64_t count(std::size_t from, std::size_t to, OpeningTree& tree, std::vector<std::size_t>& toRead);

private:
    struct Line {
        std::uint32_t move;  // a kept move's code, or kEndLine or kFaultLine
        TreeLine counted;
    };
    struct Name {
        std::uint32_t move;
        std::string san;
    };
    // Where a first move from the usual start leads, judged once for all the games that play it.
    struct FirstMove {
        std::uint16_t move;
        PositionTarget::Verdict verdict;
        chess::Position after;
    };
    Line& lineOf(std::uint32_t move);
    const FirstMove& firstMove(std::uint16_t move);

    const FirstMoves& kept_;
    PositionTarget target_;
    chess::Colour toMove_;
    PositionTarget::Verdict fromUsualStart_;  // of the usual start, shared by most games
    std::vector<Line> lines_;  // of the stretch being counted
    std::vector<Name> names_;
    std::vector<FirstMove> firstMoves_;
};

}  // namespace positions
