#pragma once
// A game's tree as tests name it: a node by the moves that lead to it, the
// moves as written on one line.

#include "lib/chess/Game.h"

#include <string>

// The node reached by these moves from the start ("e4 c5 Nf3"), or -1.
int nodeAt(const chess::Game& game, const std::string& path);
// The moves as written, on one line (a bracket the line had no room for joins its move again).
std::string movesOf(const chess::Game& game);
