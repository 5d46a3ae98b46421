#pragma once

#include "ChessTypes.h"

#include <string>

// One move as the board makes it. Castling is the king's two-file step; en
// passant is a pawn's diagonal step to an empty square; both are told apart
// by the position they are made in.
struct Move
{
    Square from = 0;
    Square to = 0;
    PieceKind promotion = PieceKind::None; ///< the piece a pawn becomes on the last rank

    bool operator==(const Move& other) const
    {
        return from == other.from && to == other.to && promotion == other.promotion;
    }
};

/// "e2", "h8".
inline std::string squareName(Square square)
{
    return {char('a' + fileOf(square)), char('1' + rankOf(square))};
}
