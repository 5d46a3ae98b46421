#pragma once
// The engine's better line after a mistake, as ChessX and SCID give it: for
// each main-line move that its evaluations mark ? or ??, the line the engine
// saw from the position before the move, added as that move's last variation.

#include "lib/chess/Game.h"
#include "lib/chess/Move.h"
#include "lib/engine/Annotation.h"

#include <vector>

namespace engine {

// Per main-line node (the start first): the moves of the engine's best line
// from the position there, from the search that gave its evaluation; empty
// where there was none.
using BestLines = std::vector<std::vector<chess::Move>>;

// Adds each mistake's better line after the variations the move already has.
// The line's first move carries, as the comment before it, the evaluation of
// the position it starts from ({ [%eval 0.85] }, the main line's form): the
// search's own score, with no mate count to recount for the move made. A line
// ends at its first move that is not legal where it stands; none is added
// where the move played or a variation there already begins with its first
// move (a move leads to one node only, and annotating a game twice adds no
// second copy). Returns the number of lines added.
int addBetterLines(chess::Game& game, const Evaluations& evaluations, const BestLines& lines);

}  // namespace engine
