#pragma once
// One game's main line read for the index, as the position search reads it
// (positions::PositionFinder): every position it stands in for the first
// time up to the index's depth, with the move played from there; whether
// and how it goes on past the depth; and its opening, named as
// positions::OpeningClassifier names it. One reading of the moves serves all
// three.

#include "lib/positions/MainLineReader.h"
#include "lib/positions/OpeningNames.h"
#include "lib/positions/PositionTarget.h"

#include "lib/chess/PolyglotKey.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace position_index {

struct Visit {
    std::uint64_t key = 0;     // the position's Polyglot key
    std::uint32_t row = 0;     // PositionRows.h: the move played from it, or the end, or a move that cannot be played
    bool whiteToMove = true;  // whose Elo the position's tree counts
};

struct GameDigest {
    std::vector<Visit> visits;           // in the order the game first reaches them
    std::optional<std::uint64_t> frontier;  // Frontier.h: the key after the plies kept, when the game goes on
    const positions::OpeningName* opening = nullptr;
};

class GameDigester {
public:
    // Positions up to `depth` half-moves from the game's start are kept.
    GameDigester(int depth, const positions::OpeningNames& names);

    // One game's text, from its first tag line.
    void read(std::string_view gameText, GameDigest& digest);

private:
    int depth_;
    const positions::OpeningNames& names_;
    // The named positions, fewest pawns at home first: past the plies kept,
    // a game is read only while it can still come to one of them.
    struct LateName {
        std::uint64_t home;  // its pawns at home (frontierSignature)
        int homeCount;
        positions::PositionTarget target;
    };
    std::vector<LateName> late_;
    std::vector<const positions::PositionTarget*> reachable_;
    positions::MainLineReader reader_;
    chess::PolyglotKeys keys_;
    std::vector<int> plies_;
};

}  // namespace position_index
