#pragma once

#include "lib/chess/Move.h"
#include "lib/chess/Position.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace chess {

// One move of a game's tree, with what the text said about it.
struct GameNode {
    int parent = -1;            // -1 for the start
    std::vector<int> children;  // [0] the main continuation, the rest variations in the order written
    Move move;                  // the move that leads here (null for the start)
    std::string san;            // its canonical SAN
    std::vector<int> nags;      // $n glyphs; "!" "?" "!!" "??" "!?" "?!" are 1-6
    std::string commentBefore;  // only on the first move of a game or variation
    std::string commentAfter;
    Position position;  // the position after the move
};

// Where and why a game's text could not be read further.
struct ReadError {
    std::size_t offset = 0;  // bytes from the start of the text read
    int line = 1;            // counted from 1
    std::string message;
    int node = 0;       // the node after which the fault stands
    std::string token;  // the text of the move that failed, if a move failed
};

// A game: its tags in order, a tree of moves with comments, the result.
// Text is UTF-8.
struct Game {
    Game();

    std::vector<std::pair<std::string, std::string>> tags;
    std::vector<GameNode> nodes;  // [0] is the start position, with no move
    std::string result;           // "1-0", "0-1", "1/2-1/2", "*"; empty when the text gave none
    std::optional<ReadError> error;

    const Position& start() const { return nodes.front().position; }
    // The value of a tag, empty when absent.
    std::string tag(std::string_view name) const;
    // Node indices of the main line, the start (0) first.
    std::vector<int> mainLine() const;
    // Adds a legal move (or the null move) after node `parent`: the main
    // continuation if it has none yet, else its last variation. Returns its node.
    int addMove(int parent, const Move& move);
    // Back to a game with no tags and no moves from `start`.
    void reset(const Position& start = Position::starting());
    // As reset(), but the nodes after the start stay, linked to nothing,
    // for a reader that fills them again and so keeps their storage.
    void resetKeepingNodes(const Position& start = Position::starting());
};

}  // namespace chess
