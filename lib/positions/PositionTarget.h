#pragma once
// A position sought in games: its Polyglot key, and what tells early that a
// game can no longer reach it. Pawns never go back, so a pawn that left a
// square it stands on in the sought position is gone for good; pieces are
// never added, so a side with fewer than there are no more comes back.

#include "lib/chess/Position.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace positions {

class PositionTarget {
public:
    explicit PositionTarget(const chess::Position& position);

    std::uint64_t key() const { return key_; }
    bool isReachedBy(const chess::Position& position) const;
    // False once a game at `position` can no longer come to the target.
    bool isReachableFrom(const chess::Position& position) const;
    // Both at once, each side's men counted once: a game at `position` can
    // no longer come to the target, stands on it, or may still come.
    enum class Verdict { Gone, There, NotYet };
    Verdict judge(const chess::Position& position) const;

private:
    std::uint64_t key_;
    std::uint64_t pawns_[2];      // each side's pawns in the target
    std::uint64_t homePawns_[2];  // each side's pawns on its second rank in the target
    int pieces_[2];               // each side's pieces, pawns and king included
    int pawnCount_[2];
};

// The position after moves from the start, written as in a game's text:
// "e4 c5 Nf3 d6", "1. e4 c5 2. Nf3 d6". Nothing, with `error` set, when the
// text is not legal moves.
std::optional<chess::Position> positionAfter(std::string_view moves, std::string* error);

}  // namespace positions
