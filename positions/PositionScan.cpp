/*
 * Scans a file with the query and hands each game whose text reaches the target position, with its
 * hit, to onHit. One finder serves every game of the scan.
 */
#include "positions/PositionScan.h"

namespace positions {

pgnscan::ScanResult scanForPosition(const std::string& path, const pgnscan::Query& query, const PositionTarget& target,
                                    const PositionHitCallback& onHit, pgnscan::ScanOptions options)
{
    PositionFinder finder(target);
    // The finder reads each game's text, whatever the caller's options asked for.
    options.captureText = true;
    options.countOnly = false;
    return pgnscan::scanFile(
        path, query,
        [&](const pgnscan::GameRecord& game) {
            if (game.textCut)
                return;  // longer than any game is: not one to look into
            const PositionHit hit = finder.find(game.text);
            if (hit.reached)
                onHit(game, hit);
        },
        options);
}

}  // namespace positions
