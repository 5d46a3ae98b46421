#pragma once
// One pass over a PGN file for the games that meet a query and whose main
// line reaches a position: the scan of pgn_scan with each candidate game's
// moves read as far as they can lead there.

#include "lib/pgn_scan/PgnScan.h"
#include "lib/positions/PositionFinder.h"

#include <functional>
#include <string>

namespace positions {

using PositionHitCallback = std::function<void(const pgn_scan::GameRecord& game, const PositionHit& hit)>;

// Calls `onHit` in file order, on the calling thread. `ScanResult::matches`
// counts the games that meet the query, reached or not.
pgn_scan::ScanResult scanForPosition(const std::string& path, const pgn_scan::Query& query, const PositionTarget& target,
                                    const PositionHitCallback& onHit, pgn_scan::ScanOptions options = {});

}  // namespace positions
