/*
 * Runs the engines over a game's main line as a background job, reporting progress in positions
 * and then one result with the evaluations, best lines and any error.
 */
#include "programs/explorer/logic/AnnotateWork.h"

#include "lib/engine/GameEvaluation.h"

void annotateMainLine(JobRun<Annotated>& run, const engine::EngineOptions& options, unsigned engines,
                      const chess::Game& game, int depth)
{
    engine::SearchLimits limits;
    limits.depth = depth;
    Annotated annotated;
    std::string error;
    const auto positions = qint64(game.mainLine().size());
    run.setProgress(0, positions);
    const bool done = engine::evaluateWithEngines(
        options, engines, game, limits, annotated.evaluations, error, &run.cancelFlag(),
        [&](std::size_t count, std::size_t) { run.setProgress(qint64(count), positions); }, &annotated.lines);
    // A failure with no error message is taken as cancellation, so nothing is reported.
    if (!done && error.empty())
        return;  // cancelled
    annotated.error = QString::fromStdString(error);
    run.report(std::move(annotated));
}
