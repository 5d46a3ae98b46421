#pragma once
// The players of a set of games, one entry per player however the games spell
// the name: spellings are grouped by a key, the surname and the first initial,
// folded (pgn_text/PlayerName.h). A name that reads more than one way takes the
// reading most spellings of known order (a comma, a final initial, a particle)
// agree with, given names and all ("Kasparov, G." for "Garry Kasparov";
// "Alexander, Conel" says nothing of "Chistiakov Alexander"). With none, the
// surname first ("Vachier Lagrave M"), unless the given names may come first
// too and no other spelling has that surname and initial or reads so: then
// only the same words in either order make the same player ("Alexander
// Khalifman" is not "Alexander Kotov"). A spelling of the surname alone joins
// the one player of that surname, when there is one.

#include "lib/pgn_scan/GameRecord.h"
#include "lib/players/NamePool.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace players {

// One spelling's games: what a player's entry adds up.
struct SpellingTally {
    std::uint64_t games = 0, asWhite = 0, asBlack = 0, scored = 0;
    double points = 0;
    int firstYear = 0, lastYear = 0, highestElo = 0;

    // Counts one game the spelling played, with its result, date and Elo as the tags give them
    // (read as lib/pgn_text/TagValues.h reads them; what does not read is left out).
    void count(bool white, std::string_view result, std::string_view date, std::string_view elo);
    // Adds what another tally counted.
    void merge(const SpellingTally& other);
};

struct Player : SpellingTally {
    std::string key;   // "kasparov g", or a name's words whole: "carlsen magnus"
    std::string name;  // the spelling most used
    std::vector<std::pair<std::string, std::uint64_t>> spellings;  // most used first

    double score() const { return scored ? 100.0 * points / double(scored) : 0.0; }
};

class PlayersTable {
public:
    void add(const pgn_scan::GameRecord& game);
    // The games of one spelling, counted elsewhere.
    void add(const std::string& spelling, const SpellingTally& tally);
    // One entry per player, most games first, then by key. Long for a
    // million names: `cancel` is polled every few milliseconds, and once it is
    // set no more entries come and eachPlayer returns false (players() none).
    bool eachPlayer(const std::function<void(Player&&)>& take, const std::atomic<bool>* cancel = nullptr) const;
    std::vector<Player> players(const std::atomic<bool>* cancel = nullptr) const;

private:
    NamePool names_;
    std::deque<SpellingTally> tallies_;  // by the name's number
};

// The keys of a set of names: each key once, and the key of each name.
struct PlayerKeys {
    NamePool keys;
    std::vector<NamePool::Id> ofName;  // by the name's number

    std::string_view of(NamePool::Id name) const { return keys[ofName[name]]; }
};

// The key of every name, resolved as described above; nothing when `cancel`
// was set (it is polled between names).
std::optional<PlayerKeys> keysOf(const NamePool& names, const std::atomic<bool>* cancel = nullptr);
// The same by spelling.
std::map<std::string, std::string> keysOf(const std::vector<std::string>& spellings);

// The table as tab-separated lines after a header line, or JSON lines; and
// one player's line of each.
std::string playersText(const std::vector<Player>& players);
std::string playersJson(const std::vector<Player>& players);
extern const char* const kPlayersTextHeader;
std::string playerText(const Player& player);
std::string playerJson(const Player& player);

}  // namespace players
