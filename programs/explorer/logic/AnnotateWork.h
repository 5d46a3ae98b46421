#pragma once
// Game → Annotate in the background: every position of a game's main line
// evaluated by engines, for the graph and the marks.

#include "programs/explorer/logic/BackgroundJob.h"
#include "lib/chess/Game.h"
#include "lib/engine/Annotation.h"
#include "lib/engine/BetterLines.h"
#include "lib/engine/UciEngine.h"

#include <QString>

struct Annotated {
    engine::Evaluations evaluations;
    // The search's line from each position, for engine::addBetterLines.
    engine::BestLines lines;
    QString error;  // the engines failed: for the user
};

// To `depth`, with `engines` engines started with `options` at once (the
// engine library talks to each on a thread of its own). Reports progress in
// positions, and one result unless cancelled.
void annotateMainLine(JobRun<Annotated>& run, const engine::EngineOptions& options, unsigned engines,
                      const chess::Game& game, int depth);
