/*
 * Scores each main-line position with one engine session, started once by newGame(), and stores
 * the best line's score at the same index as its position.
 */
#include "engine/GameEvaluation.h"

namespace engine {

bool evaluateMainLine(UciEngine& engine, const chess::Game& game, const SearchLimits& limits, Evaluations& out,
                      const std::function<bool()>& cancel)
{
    const std::vector<int> line = game.mainLine();
    // Slots stay empty for finished positions and for analyses that return no line.
    out.assign(line.size(), std::nullopt);
    if (!engine.newGame())
        return false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (cancel && cancel())
            return false;
        const chess::Position& position = game.nodes[std::size_t(line[i])].position;
        if (!position.hasLegalMove())
            continue;
        Analysis analysis;
        if (!engine.analyse(position, limits, analysis, cancel))
            return false;
        if (!analysis.lines.empty())
            out[i] = analysis.lines.front().score;
    }
    return true;
}

}  // namespace engine
