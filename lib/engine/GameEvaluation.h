#pragma once

#include "lib/chess/Game.h"
#include "lib/engine/Annotation.h"
#include "lib/engine/BetterLines.h"
#include "lib/engine/UciEngine.h"

#include <atomic>
#include <functional>
#include <string>

namespace engine {

// Evaluates every position of the game's main line, the start first, to the
// limits, with one engine. Each position is searched from a fresh engine
// state (ucinewgame), so that its evaluation does not depend on what the
// engine searched before it: the same game, engine and depth give the same
// evaluations, and marks, on every run and however many engines share the
// positions. A position where the game is over gets no
// evaluation. False, with the engine's error, when the engine fails; `cancel`
// ends the work early, the search under way too (also false, no error).
// `lines`, when given, gets the best line of each search that gave an
// evaluation (for addBetterLines).
bool evaluateMainLine(UciEngine& engine, const chess::Game& game, const SearchLimits& limits, Evaluations& out,
                      const std::atomic<bool>* cancel = nullptr, BestLines* lines = nullptr);

// The same with several engines at once, each started with `options`, the
// positions shared among them: near `engines` times as fast on as many cores
// (more engines than cores are not started: they would only slow each other).
// `progress` (from any of the threads) counts the positions done. False, with
// `error` set unless cancelled, when an engine fails; the others then stop too.
bool evaluateWithEngines(const EngineOptions& options, unsigned engines, const chess::Game& game,
                         const SearchLimits& limits, Evaluations& out, std::string& error,
                         const std::atomic<bool>* cancel = nullptr,
                         const std::function<void(std::size_t done, std::size_t total)>& progress = {},
                         BestLines* lines = nullptr);

}  // namespace engine
