#pragma once

#include "lib/chess/Game.h"

#include <string>

namespace chess::testing {

// The first thing in which two games differ, empty when they are the same
// game: tags, tree, moves, SAN, glyphs, comments, positions, result, error.
std::string gameDifference(const Game& a, const Game& b);

// "e2e4", "e7e8Q", "--", as pgn-extract's long algebraic notation writes it.
std::string longAlgebraic(const Move& move);

}  // namespace chess::testing
