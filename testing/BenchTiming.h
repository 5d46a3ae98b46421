#pragma once
// Timing for the benchmarks: each piece of work's best time over rounds in
// which the pieces take turns, so that a slow spell of the shared machine
// falls on all the figures of a ratio alike, not on one.

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace testkit {

inline std::vector<double> bestInTurns(const std::vector<std::function<void()>>& works, int runs)
{
    std::vector<double> best(works.size(), 1e30);
    for (int run = 0; run < runs; ++run)
        for (std::size_t i = 0; i < works.size(); ++i) {
            const auto begin = std::chrono::steady_clock::now();
            works[i]();
            best[i] = std::min(best[i], std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        }
    return best;
}

}  // namespace testkit
