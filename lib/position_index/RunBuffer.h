#pragma once
// The positions of a stretch of games gathered in memory, then written out
// sorted by key as one run when the memory allowed is used up. Runs are of
// consecutive stretches, so that their lists of games only join end to end
// when they are merged into the store (RunMerge.h).

#include "lib/position_index/GameDigest.h"
#include "lib/positions/OpeningTree.h"

#include <cstdint>
#include <string>
#include <vector>

namespace position_index {

class RunBuffer {
public:
    // About `memoryBudget` bytes at most: half for the rows (a position and
    // move each, and their sorting when written out), half for the visits,
    // their copy when written out and the games' facts; whichever fills
    // first makes the buffer full. The room stays from run to run.
    explicit RunBuffer(std::size_t memoryBudget);

    void add(const Visit& visit, std::uint64_t game, const positions::GameFacts& facts);
    bool empty() const { return rows_.empty(); }
    // No room left for one more game's visits.
    bool full() const;

    // Writes the positions, sorted by key, to a new file `path` and empties the buffer. False, with `error` set, on failure.
    bool spill(const std::string& path, std::string& error);

private:
    // A position and a move; its counts are made when it is written out,
    // from the facts of its games, by the tree's own counting.
    struct Row {
        std::uint64_t key;
        std::uint32_t move;
        bool whiteToMove;
    };
    void reserve();
    std::uint32_t rowFor(std::uint64_t key, std::uint32_t move);
    void grow();

    std::size_t maxRows_, maxVisits_;
    std::vector<Row> rows_;
    std::vector<std::uint32_t> slots_;  // open addressing: 1 + a row's index, 0 for free
    std::vector<std::uint32_t> visits_;           // every visit's row, in game order
    std::vector<std::uint64_t> games_;            // the games added, ascending
    std::vector<positions::GameFacts> facts_;  // and their facts
    std::vector<std::uint32_t> firstVisits_;      // and where their visits start
    // What writing a run out needs besides, kept from run to run.
    struct Sorted {
        std::uint64_t key;
        std::uint32_t move, index;
        bool operator<(const Sorted& other) const { return key != other.key ? key < other.key : move < other.move; }
    };
    struct Scratch {
        std::vector<Sorted> sorted;        // the rows by key and move
        std::vector<std::size_t> start;    // where each row's games start in `games`
        std::vector<std::size_t> next;
        std::vector<std::uint32_t> games;  // the visits' games, row by row
    } scratch_;
};

}  // namespace position_index
