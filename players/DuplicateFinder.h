#pragma once
// Which games repeat one seen before: two games are the same game when their
// players (by the key of PlayersTable.h), result and main-line moves are the
// same, however the files write names, dates, events or the moves.

#include "pgn_scan/GameRecord.h"
#include "positions/MainLineReader.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>

namespace players {

class DuplicateFinder {
public:
    // `keys`: the player key of each spelling (keysOf); a spelling it lacks is
    // keyed by its first reading.
    explicit DuplicateFinder(std::map<std::string, std::string> keys) : keys_(std::move(keys)) {}

    // False when a game with the same players, result and moves came before.
    // Needs the game's text (GameRecord::text).
    bool isFirst(const pgnscan::GameRecord& game);

    // What two copies of one game share: the players' keys, the result and the main line's moves of `text`.
    std::uint64_t hashOf(std::string_view whiteKey, std::string_view blackKey, std::string_view result,
                         std::string_view text);
    std::string keyOf(const std::string& spelling) const;

private:
    std::map<std::string, std::string> keys_;
    positions::MainLineReader reader_;
    std::unordered_set<std::uint64_t> seen_;  // a hash per game: memory bounded by the games, not the file
};

}  // namespace players
