#pragma once
// A position's Polyglot key: the 64-bit Zobrist key of the Polyglot
// opening-book format, which other programs (pgn-extract -H, opening books)
// compute the same way. Two positions with the same pieces, side to move,
// castling rights and en passant chance share it; the en passant file counts
// only when a pawn of the side to move stands ready to take.

#include "lib/chess/Position.h"

#include <array>
#include <cstdint>

namespace chess {

std::uint64_t polyglotKey(const Position& position);

// The keys of positions met one after another, as a game's moves reach
// them: each from the one before by the squares whose pieces changed, a few
// terms instead of one per piece.
class PolyglotKeys {
public:
    // The key of `position`; computed whole after restart().
    std::uint64_t next(const Position& position);
    void restart() { started_ = false; }

private:
    bool started_ = false;
    std::uint64_t pieces_ = 0;  // the pieces' part of the last key
    // The last position's men: a square changed when it was taken, left,
    // or reached by a man of the other colour (a capture).
    std::uint64_t occupied_ = 0, white_ = 0;
    std::array<std::uint8_t, 64> codes_{};
    std::array<Square, 2> kings_{kNoSquare, kNoSquare};
};

namespace polyglot {
extern const std::uint64_t kRandom64[781];
}  // namespace polyglot

}  // namespace chess
