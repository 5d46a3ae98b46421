#pragma once

#include "lib/chess/Position.h"

#include <cstdint>

// Finds the move a move code means in a position: the one legal move of the
// coded piece kind and colour to the coded square, from the coded file or
// rank when one is given. Castling is the king's move from file e.
struct Resolution {
    enum class Outcome { Resolved, InvalidCode, WrongSide, NoLegalMove, Ambiguous };

    Outcome outcome = Outcome::InvalidCode;
    chess::Move move;    // the move, when resolved
    int candidates = 0;  // legal moves that fit the code
};

Resolution resolveMoveCode(const chess::Position& position, std::int64_t code);
