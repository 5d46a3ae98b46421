#pragma once
// Builds a PGN file's index, or brings it up to date: the file is read once
// through the scan (plain or compressed), games' moves are read on every
// core, positions are gathered in memory and written out in sorted runs
// when it fills, and the runs are merged into a new store that replaces the
// old one only when complete. A file that only grew at its end is read from
// its old end on (a compressed one is read again whole).

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace position_index {

// Positions up to this many half-moves from a game's start are indexed
// (the opening and the early middlegame; see the benchmark's depth figures).
constexpr int kDefaultDepth = 24;
constexpr std::size_t kDefaultMemory = 256 << 20;

struct BuildOptions {
    int depth = kDefaultDepth;
    // Memory for the positions gathered before they are written out as a run (bytes, about).
    std::size_t memory = kDefaultMemory;
    unsigned threads = 0;  // reading moves; 0 for one per core
    // Called every few MB on the scanning thread: bytes done of the file's bytes, games read.
    std::function<void(std::uint64_t done, std::uint64_t total, std::uint64_t games)> progress;
    const std::atomic<bool>* cancel = nullptr;
};

struct BuildResult {
    enum class Outcome { AlreadyFresh, Built, Extended, Failed, Cancelled };
    Outcome outcome = Outcome::Failed;
    std::string error;      // one line naming the file, when Failed
    std::string indexPath;  // where the index is kept
    std::uint64_t games = 0;     // in the index
    std::uint64_t gamesRead = 0;  // read by this build: all, or those after the old end
};

BuildResult buildIndex(const std::string& pgnPath, const BuildOptions& options = {});

}  // namespace position_index
