#pragma once
// Drops the games that repeat one seen before, as DuplicateFinder does, with
// the moves of each game read on several threads: the games come back in the
// order given, the first of each group only. Reading the moves is most of the
// work, so two cores take about half the time.

#include "lib/pgn_scan/GameRecord.h"
#include "lib/players/DuplicateFinder.h"
#include "lib/players/PlayersTable.h"

#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace players {

class RepeatFilter {
public:
    using Kept = std::function<void(const pgn_scan::GameRecord& game)>;
    // `keys`: the keys of the names of `spellings` (keysOf); a spelling not
    // among them is keyed by its first reading. `kept` is called on the
    // caller's thread.
    RepeatFilter(NamePool spellings, PlayerKeys keys, unsigned threads, Kept kept);
    ~RepeatFilter();

    // Needs the game's text.
    void add(pgn_scan::GameRecord game);
    // Hands back every game added; call once the games are all added.
    void finish();

private:
    struct Batch {
        std::vector<pgn_scan::GameRecord> games;
        std::vector<std::uint64_t> hashes;
    };
    void send();
    void takeOldest();
    // Whether no game before had this hash.
    bool isNew(std::uint64_t hash);

    const NamePool spellings_;
    const PlayerKeys keys_;
    std::vector<std::unique_ptr<DuplicateFinder>> finders_;  // one per thread: each reads moves its own way
    std::size_t batchesSent_ = 0;
    Kept kept_;
    Batch filling_;
    std::deque<std::future<Batch>> working_;
    // The hashes of the games kept, by open addressing: a hash set's node per
    // game took four times the room. 0 marks a free slot; the hash 0 is kept aside.
    std::vector<std::uint64_t> seen_;
    std::size_t seenCount_ = 0;
    bool seenZero_ = false;
};

}  // namespace players
