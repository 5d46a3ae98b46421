#pragma once

#include "lib/chess/Types.h"

namespace chess {

// One move. Castling is the king's two-file step; en passant is a pawn's
// diagonal step to the en passant square; both are told apart by the position
// they are made in. The null move ("--" in PGN) has from == to.
struct Move {
    Square from = 0;
    Square to = 0;
    PieceKind promotion = PieceKind::None;  // the piece a pawn becomes on the last rank

    static constexpr Move null() { return {}; }
    constexpr bool isNull() const { return from == to; }

    bool operator==(const Move& other) const
    {
        return from == other.from && to == other.to && promotion == other.promotion;
    }
    bool operator!=(const Move& other) const { return !(*this == other); }
};

}  // namespace chess
