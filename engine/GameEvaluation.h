#pragma once

#include "chess/Game.h"
#include "engine/Annotation.h"
#include "engine/UciEngine.h"

#include <functional>

namespace engine {

// Evaluates every position of the game's main line, the start first, to the
// limits, with one engine. A position where the game is over gets no
// evaluation. False, with the engine's error, when the engine fails; `cancel`
// ends the work early (also false).
bool evaluateMainLine(UciEngine& engine, const chess::Game& game, const SearchLimits& limits, Evaluations& out,
                      const std::function<bool()>& cancel = {});

}  // namespace engine
