#pragma once

#include "chess/Types.h"

#include <cstdint>
#include <optional>
#include <string>

// A test's own encoder from a SAN move to the move code the programs post.
struct EncodedMove
{
    std::int64_t code = 0;
    chess::PieceKind promotion = chess::PieceKind::None; ///< the piece named after "="
    bool check = false;                    ///< "+" or "#"
    bool mate = false;                     ///< "#"
};

/// Nothing for a token that is not a move a program could post (a null move,
/// a square named in full as origin, ...).
std::optional<EncodedMove> encodeSan(std::string san, chess::Colour colour);
