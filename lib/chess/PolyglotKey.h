#pragma once
// A position's Polyglot key: the 64-bit Zobrist key of the Polyglot
// opening-book format, which other programs (pgn-extract -H, opening books)
// compute the same way. Two positions with the same pieces, side to move,
// castling rights and en passant chance share it; the en passant file counts
// only when a pawn of the side to move stands ready to take.

#include "lib/chess/Position.h"

#include <cstdint>

namespace chess {

std::uint64_t polyglotKey(const Position& position);

namespace polyglot {
extern const std::uint64_t kRandom64[781];
}  // namespace polyglot

}  // namespace chess
