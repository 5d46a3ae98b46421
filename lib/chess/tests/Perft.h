#pragma once
// The number of move sequences of a depth from a position: the count every
// move generator is checked by.

#include "lib/chess/Position.h"

namespace chess::testing {

inline long perft(const Position& position, int depth)
{
    const auto moves = position.legalMoves();
    if (depth == 1)
        return long(moves.size());
    long nodes = 0;
    for (const Move& move : moves)
        nodes += perft(position.after(move), depth - 1);
    return nodes;
}

}  // namespace chess::testing
