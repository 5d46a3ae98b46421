#pragma once
// One file's part of a tarnel-find run answered from the file's position
// index (lib/position_index) instead of reading every game's moves: the same
// games, in the same order, with the same tree.

#include "lib/pgn_scan/PgnScan.h"
#include "lib/positions/OpeningTree.h"

#include "lib/chess/Position.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pgn_scan {

// What the run asks of the file.
struct IndexedAsk {
    const Query* query = nullptr;
    const chess::Position* position = nullptr;  // the main line passes through it; null for no such condition
    const std::string* opening = nullptr;       // the opening's name, folded, holds it; null for none
    bool tree = false;                          // the tree of the moves from `position`
    bool countOnly = false;                     // only how many games: their tags are not read
    bool text = false;                          // each game's text with its record
    std::uint64_t limit = 0;                    // the run stops after this many games; 0 for no limit
};

using IndexedGameFound = std::function<void(const GameRecord& record, const positions::PositionHit& hit)>;
using IndexedTree = std::function<void(const std::vector<positions::TreeLine>& lines)>;

// Calls `onGame` for each game found in file order, as the scan would with
// the game's record and where it reached the position, or `onTree` once
// with the whole tree. Nothing when the file has no fresh index or the
// index cannot answer alone: the caller then scans.
std::optional<ScanResult> findThroughIndex(const std::string& path, const IndexedAsk& ask, const ScanOptions& options,
                                           const IndexedGameFound& onGame, const IndexedTree& onTree);

}  // namespace pgn_scan
