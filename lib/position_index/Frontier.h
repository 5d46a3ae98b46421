#pragma once
// Where the index stops reading a game: past its depth, a game may still
// come to a position for the first time. Whether it still can is told by
// its men: a pawn never goes back nor leaves its file without taking a man,
// and men are never added (positions::PositionTarget). Each game that goes
// on past the plies kept is kept under its frontier key, what its position
// just after them tells of where it can still go:
//
//   bits 63..48  its signature: the pawns at home of both sides (White's
//                second rank in the low byte, Black's seventh in the high)
//   bits 47..32  White's most backward pawn of each file without one at
//                home, two bits a file: none, third rank, fourth, further
//   bits 31..16  the same of Black's, from its sixth rank down
//   bits  9..0   the men of White (high five bits) and of Black
//
// Games of one key share one list. A game is kept past the depth until no
// more than eight pawns are at home (GameDigest), so that an opening
// position, with more at home, is answered by the index alone; a position
// with fewer is answered by the index and the games of the keys that may
// still reach it, read again.

#include "lib/chess/Position.h"

#include <cstdint>
#include <vector>

namespace position_index {

// White's pawns on its second rank (a2 as bit 0) in the low byte, Black's on its seventh in the next.
std::uint64_t frontierSignature(const chess::Position& position);
std::uint64_t frontierKey(const chess::Position& position);
inline std::uint64_t signatureOfKey(std::uint64_t key)
{
    return key >> 48;
}

// The signatures of the games that may still reach `target`: every
// signature with at least the target's pawns at home.
std::vector<std::uint64_t> signaturesThatMayReach(const chess::Position& target);

// Whether a game whose frontier key is `key` may still come to the target:
// its pawns at home, each of the target's other pawns within reach of one
// of the game's (forward, a file aside for each man taken), men enough of
// both sides. Never false for a game that does come to it.
class FrontierTest {
public:
    explicit FrontierTest(const chess::Position& target);
    bool mayReach(std::uint64_t key) const;

private:
    std::uint64_t signature_;
    int men_[2];
    // Each side's pawns not on their home rank, as (file, steps from its home rank).
    std::vector<std::pair<int, int>> pawns_[2];
};

}  // namespace position_index
