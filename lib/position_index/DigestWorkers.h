#pragma once
// The games of a scan read for the index on every core: the scan hands
// over batches of games in file order, threads read their moves, then the
// batches come back in the order they were handed over, on the scan's own
// thread.

#include "lib/position_index/GameDigest.h"
#include "lib/positions/OpeningTree.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace position_index {

struct ScannedGame {
    std::uint64_t offset = 0, length = 0;
    positions::GameFacts facts;
    bool textCut = false;
    std::size_t textBegin = 0, textEnd = 0;  // in the batch's text
};

struct GameBatch {
    std::uint64_t firstGame = 0;  // the number of its first game
    std::vector<ScannedGame> games;
    std::string text;  // the games' texts end to end
    std::vector<GameDigest> digests;
};

class DigestWorkers {
public:
    DigestWorkers(unsigned threads, int depth, const positions::OpeningNames& names,
                  std::function<void(GameBatch&)> take);
    ~DigestWorkers();
    DigestWorkers(const DigestWorkers&) = delete;
    DigestWorkers& operator=(const DigestWorkers&) = delete;

    // Waits while too many batches are under way; hands finished ones to `take` in order.
    void submit(GameBatch&& batch);
    // Waits for every batch and hands the rest to `take`.
    void finish();

private:
    enum class State { Waiting, Working, Done };
    struct Slot {
        GameBatch batch;
        State state = State::Waiting;
    };
    void work(int depth, const positions::OpeningNames& names);
    // Hands over the finished batches at the front; with `wait`, waits for the front one first.
    void deliver(bool wait);

    std::function<void(GameBatch&)> take_;
    std::size_t maxUnderWay_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::unique_ptr<Slot>> slots_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace position_index
