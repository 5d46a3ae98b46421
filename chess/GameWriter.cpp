/*
 * Defines writeGame, which takes a Game and returns a string.
 */
#include "GameWriter.h"

namespace chess {

std::string writeGame(const Game&) { return {}; }

} // namespace chess
