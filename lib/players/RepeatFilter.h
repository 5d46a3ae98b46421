#pragma once
// Drops the games that repeat one seen before, as DuplicateFinder does, with
// the moves of each game read on several threads: the games come back in the
// order given, the first of each group only. Reading the moves is most of the
// work, so two cores take about half the time.

#include "lib/pgn_scan/GameRecord.h"
#include "lib/players/DuplicateFinder.h"

#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace players {

class RepeatFilter {
public:
    using Kept = std::function<void(const pgn_scan::GameRecord& game)>;
    // `keys` as for DuplicateFinder; `kept` is called on the caller's thread.
    RepeatFilter(const std::map<std::string, std::string>& keys, unsigned threads, Kept kept);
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

    std::vector<std::unique_ptr<DuplicateFinder>> finders_;  // one per thread: each reads moves its own way
    std::size_t batchesSent_ = 0;
    Kept kept_;
    Batch filling_;
    std::deque<std::future<Batch>> working_;
    std::unordered_set<std::uint64_t> seen_;
};

}  // namespace players
