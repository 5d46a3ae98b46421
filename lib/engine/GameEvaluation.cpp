/*
 * Evaluates each position of a game's main line, either with one engine in turn or spread over
 * engine threads that take indices from a shared counter. Both paths first size the output to the
 * line and leave game-over positions empty. Both also send ucinewgame before every search, so each
 * score stands alone. The parallel path ends every worker on the first engine failure or on the
 * caller's cancel, which this thread relays into a shared stop flag while it waits for the workers
 * to end.
 */
#include "lib/engine/GameEvaluation.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace engine {

bool evaluateMainLine(UciEngine& engine, const chess::Game& game, const SearchLimits& limits, Evaluations& out,
                      const std::atomic<bool>* cancel, BestLines* lines)
{
    const std::vector<int> line = game.mainLine();
    out.assign(line.size(), std::nullopt);
    if (lines)
        lines->assign(line.size(), {});
    // This first call checks that the engine answers before any position; the call inside the loop
    // is what keeps one search from affecting the next.
    if (!engine.newGame(cancel))
        return false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (cancel && cancel->load())
            return false;
        const chess::Position& position = game.nodes[std::size_t(line[i])].position;
        if (!position.hasLegalMove())
            continue;
        Analysis analysis;
        if (!engine.newGame(cancel) || !engine.analyse(position, limits, analysis, cancel))
            return false;
        // analyse returns true only with at least one scored line, so front() exists here.
        out[i] = analysis.lines.front().score;
        if (lines)
            (*lines)[i] = std::move(analysis.lines.front().moves);
    }
    return true;
}

bool evaluateWithEngines(const EngineOptions& options, unsigned engines, const chess::Game& game,
                         const SearchLimits& limits, Evaluations& out, std::string& error,
                         const std::atomic<bool>* cancel,
                         const std::function<void(std::size_t done, std::size_t total)>& progress, BestLines* lines)
{
    const std::vector<int> line = game.mainLine();
    out.assign(line.size(), std::nullopt);
    if (lines)
        lines->assign(line.size(), {});
    std::atomic<std::size_t> next{0}, done{0};
    // Set by the first failure, or here when the caller cancels: every engine's wait looks at it.
    std::atomic<bool> stop{false};
    bool failed = false;
    std::mutex mutex;
    std::condition_variable ended;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // Example: 8 engines on 4 cores for a 30-position line start 4 threads, and a 2-position line
    // starts 2. An empty line still starts one thread, which finds nothing to do.
    std::size_t running = std::max<std::size_t>(1, std::min<std::size_t>({engines, cores, line.size()}));
    const auto work = [&] {
        UciEngine engine;
        if (engine.start(options, &stop) && engine.newGame(&stop)) {
            // next++ hands each index to one thread only, so out[i] needs no lock; once stop is
            // set, no further position is searched.
            for (std::size_t i; (i = next++) < line.size() && !stop;) {
                const chess::Position& position = game.nodes[std::size_t(line[i])].position;
                if (position.hasLegalMove()) {
                    Analysis analysis;
                    if (!engine.newGame(&stop) || !engine.analyse(position, limits, analysis, &stop))
                        break;
                    out[i] = analysis.lines.front().score;  // each index is written by one thread only
                    if (lines)
                        (*lines)[i] = std::move(analysis.lines.front().moves);
                }
                // Game-over positions count as done too, so done reaches total only when every
                // index has been handled.
                if (progress)
                    progress(++done, line.size());
            }
        }
        std::lock_guard<std::mutex> lock(mutex);
        // Only the first error is kept. A worker cut short through stop reaches here with its
        // error cleared by the cancel, so a cancel never counts as a failure.
        if (!engine.error().empty() && !failed) {
            failed = true;
            error = engine.error();
            stop = true;
        }
        --running;
        ended.notify_all();
    };
    std::vector<std::thread> threads;
    for (std::size_t i = running; i > 0; --i)
        threads.emplace_back(work);
    // Meanwhile this thread passes the caller's cancel on to the engines' flag.
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (running > 0) {
            // Waking every 20 ms lets a cancel reach the workers even while none ends; each
            // worker's notify cuts the wait short.
            ended.wait_for(lock, std::chrono::milliseconds(20));
            if ((cancel && cancel->load()))
                stop = true;
        }
    }
    for (std::thread& thread : threads)
        thread.join();
    // cancel is read again here, so a cancel that arrives after the last worker has ended still
    // gives false.
    return !failed && !(cancel && cancel->load());
}

}  // namespace engine
