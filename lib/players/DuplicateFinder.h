#pragma once
// What tells games that repeat one another: two games are the same game when
// their players (by the key of PlayersTable.h), result and main-line moves are
// the same, however the files write names, dates, events or the moves. A hash
// of those per game: memory bounded by the games, not the file
// (RepeatFilter.h drops repeats as a scan goes; the explorer groups them).

#include "lib/positions/MainLineReader.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace players {

class DuplicateFinder {
public:
    // `keys`: the player key of each spelling (keysOf); a spelling it lacks is
    // keyed by its first reading.
    explicit DuplicateFinder(std::map<std::string, std::string> keys) : keys_(std::move(keys)) {}

    // What two copies of one game share: the players' keys, the result and the main line's moves of `text`.
    std::uint64_t hashOf(std::string_view whiteKey, std::string_view blackKey, std::string_view result,
                         std::string_view text);
    std::string keyOf(const std::string& spelling) const;

private:
    std::map<std::string, std::string> keys_;
    positions::MainLineReader reader_;
};

}  // namespace players
