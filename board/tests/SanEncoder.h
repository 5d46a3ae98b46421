#pragma once

#include "ChessTypes.h"

#include <cstdint>
#include <optional>
#include <string>

// A test's own encoder from a SAN move to the move code the programs post.
struct EncodedMove
{
    std::int64_t code = 0;
    PieceKind promotion = PieceKind::None; ///< the piece named after "="
    bool check = false;                    ///< "+" or "#"
    bool mate = false;                     ///< "#"
};

/// Nothing for a token that is not a move a program could post (a null move,
/// a square named in full as origin, ...).
std::optional<EncodedMove> encodeSan(std::string san, Colour colour);
