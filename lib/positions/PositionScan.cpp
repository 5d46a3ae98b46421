/*
 * Runs pgn_scan's scan over the file, gives each matching game's text to one PositionFinder, and
 * passes on only the games that reach the target.
 */
#include "lib/positions/PositionScan.h"

namespace positions {

pgn_scan::ScanResult scanForPosition(const std::string& path, const pgn_scan::Query& query, const PositionTarget& target,
                                    const PositionHitCallback& onHit, pgn_scan::ScanOptions options)
{
    PositionFinder finder(target);
    // The finder needs every game's text, so capture is forced on and count-only off, whatever the
    // caller passed.
    options.captureText = true;
    options.countOnly = false;
    return pgn_scan::scanFile(
        path, query,
        [&](const pgn_scan::GameRecord& game) {
            if (game.textCut)
                return;  // longer than any game is: not one to look into
            const PositionHit hit = finder.find(game.text);
            if (hit.reached)
                onHit(game, hit);
        },
        options);
}

}  // namespace positions
