#pragma once

#include "lib/chess/Position.h"

#include <optional>
#include <string>

namespace chess {

// Why a position is none to play a game from, or nothing when it is one: a
// side without its one king or with more pieces or pawns than a game can
// have, a pawn on the first or last rank, the side not to move in check, a
// castling right without its king and rook on their squares (in chess the
// king on e1 or e8 and the rook in its corner), an en passant square no
// double step can have left. FEN refuses the same with the same words; this
// holds a position built or changed square by square (put) to them too.
std::optional<std::string> whyIllegal(const Position& position);

}  // namespace chess
