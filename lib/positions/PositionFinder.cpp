/*
 * Reads a game's main line with a watch at each position, stopping once the target is out of reach
 * or the move after its first visit is read; that move becomes the hit's SAN.
 */
#include "lib/positions/PositionFinder.h"

#include "lib/chess/San.h"

namespace positions {

PositionHit PositionFinder::find(std::string_view gameText)
{
    PositionHit hit;
    // Starts at -1 so that the watch's first call, on the start position, counts as ply 0.
    int ply = -1;
    const chess::MainLineWatch watch = [&](const chess::Position& position) {
        ++ply;
        if (hit.reached)
            return false;  // the move played from the position is read: enough
        if (!target_.isReachableFrom(position))
            return false;
        if (target_.isReachedBy(position)) {
            hit.reached = true;
            hit.ply = ply;
        }
        return true;
    };
    const chess::Game& game = reader_.read(gameText, watch);
    if (!hit.reached)
        return {};
    const std::vector<int> line = game.mainLine();
    // line[ply] is where the target first stands; line[ply + 1], when read, holds the move played
    // from it.
    if (std::size_t(hit.ply) + 1 < line.size())
        hit.next = chess::toSan(game.nodes[std::size_t(line[std::size_t(hit.ply)])].position,
                                game.nodes[std::size_t(line[std::size_t(hit.ply) + 1])].move);
    else
        hit.nextUnread = game.error.has_value();  // the reading stopped at the move after it
    return hit;
}

}  // namespace positions
