/*
 * Grafts an engine's better line into the game wherever a main-line move is marked a mistake or a
 * blunder; inaccuracies get none. lines[i - 1] is the line searched from the position before move
 * i. Moves are added one at a time while they stay legal, and the first added node carries the
 * evaluation of the position the line starts from.
 */
#include "lib/engine/BetterLines.h"

#include <algorithm>

namespace engine {

int addBetterLines(chess::Game& game, const Evaluations& evaluations, const BestLines& lines)
{
    const std::vector<int> marks = marksOf(game, evaluations);
    const std::vector<int> mainLine = game.mainLine();
    int added = 0;
    for (std::size_t i = 1; i < mainLine.size() && i < lines.size(); ++i) {
        if (marks[i] != kBlunder && marks[i] != kMistake)
            continue;
        const std::vector<chess::Move>& better = lines[i - 1];
        const int from = mainLine[i - 1];
        const std::vector<int>& shown = game.nodes[std::size_t(from)].children;
        // Nothing is added without a line, without an evaluation to comment, or when an existing
        // child already starts with the line's first move.
        if (better.empty() || !evaluations[i - 1] || std::any_of(shown.begin(), shown.end(), [&](int child) {
                return game.nodes[std::size_t(child)].move == better.front();
            }))
            continue;
        int at = from;
        for (const chess::Move& move : better) {
            // Lines come from outside the game (an engine, a caller): only a legal move goes into the tree.
            const std::vector<chess::Move> legal = game.nodes[std::size_t(at)].position.legalMoves();
            if (std::find(legal.begin(), legal.end(), move) == legal.end())
                break;
            const int next = game.addMove(at, move);
            if (at == from)
                game.nodes[std::size_t(next)].commentBefore = evalComment(*evaluations[i - 1]);
            at = next;
        }
        // A line counts as added when at least its first move was legal.
        added += at != from;
    }
    return added;
}

}  // namespace engine
