#pragma once
// A player's edits of a game's tree: moves played into it, variations
// reordered and removed, moves cut off before or after a move, marks set.
// Every edit leaves the tree whole: each node's parent lists it among its
// children, and the nodes stand in a vector without gaps.

#include "lib/chess/Game.h"
#include "lib/chess/Move.h"
#include "lib/chess/Position.h"

namespace chess {

// A game with no moves from `start`, its tags the SetUp and FEN a reader
// needs when that is not the standard start.
Game newGame(const Position& start = Position::starting());

// Plays `move` (legal after `node`, or the null move) after `node`: the child
// that already has this move if there is one, else a new line (the main
// continuation when node has none, else its last variation). Returns the node.
int playMove(Game& game, int node, const Move& move);

// The line holding `node` is the one that leaves the nearest move above it
// whose main continuation it is not: its branch point. Both return false, and
// change nothing, when node is on the game's main line.
// The line changes place with the main continuation at its branch point.
bool promoteVariation(Game& game, int node);
// The line changes place with the one before it among its siblings (the
// first variation so becomes the main continuation).
bool moveVariationUp(Game& game, int node);

// Removals renumber the nodes (the vector is compacted, the order of those
// kept unchanged); each returns the new index of `keep`, -1 when it was removed.
// The line holding `node` from its branch point, with all under it; nothing
// when node is on the game's main line.
int deleteVariation(Game& game, int node, int keep);
// Everything after `node`.
int deleteMovesAfter(Game& game, int node, int keep);
// The position after `node` becomes the start (SetUp "1" and FEN tags): the
// moves before it and their variations go; the game's first comment stays,
// followed by the one after the node.
int deleteMovesBefore(Game& game, int node, int keep);

// A move's mark, one at a time: 1..6 ("!" "?" "!!" "??" "!?" "?!"), 0 clears
// it. Other glyphs are kept; the mark goes first. Another value, or the
// start, changes nothing.
void setMoveMark(Game& game, int node, int nag);
// The position's sign, one at a time: 10..19 ("=" ... "+-" "-+"), 0 clears it.
// Other glyphs are kept; the sign goes after the move's mark. Another value,
// or the start, changes nothing.
void setPositionSign(Game& game, int node, int nag);

}  // namespace chess
