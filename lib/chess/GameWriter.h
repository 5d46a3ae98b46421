#pragma once

#include "lib/chess/Game.h"

#include <string>

namespace chess {

// The game as PGN in export form: the Seven Tag Roster first, then the other
// tags in order, moves with comments, NAGs and variations in lines of at most
// 79 characters, the result; LF line ends, a blank line after the game.
std::string writeGame(const Game& game);

}  // namespace chess
