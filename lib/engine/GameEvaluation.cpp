#include "lib/engine/GameEvaluation.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace engine {

bool evaluateMainLine(UciEngine& engine, const chess::Game& game, const SearchLimits& limits, Evaluations& out,
                      const std::function<bool()>& cancel)
{
    const std::vector<int> line = game.mainLine();
    out.assign(line.size(), std::nullopt);
    if (!engine.newGame())
        return false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (cancel && cancel())
            return false;
        const chess::Position& position = game.nodes[std::size_t(line[i])].position;
        if (!position.hasLegalMove())
            continue;
        Analysis analysis;
        if (!engine.analyse(position, limits, analysis, cancel))
            return false;
        if (!analysis.lines.empty())
            out[i] = analysis.lines.front().score;
    }
    return true;
}

bool evaluateWithEngines(const EngineOptions& options, unsigned engines, const chess::Game& game,
                         const SearchLimits& limits, Evaluations& out, std::string& error,
                         const std::function<bool()>& cancel,
                         const std::function<void(std::size_t done, std::size_t total)>& progress)
{
    const std::vector<int> line = game.mainLine();
    out.assign(line.size(), std::nullopt);
    std::atomic<std::size_t> next{0}, done{0};
    std::atomic<bool> failed{false};
    std::mutex errorMutex;
    const auto stopped = [&] { return failed.load() || (cancel && cancel()); };
    const auto work = [&] {
        UciEngine engine;
        if (!engine.start(options) || !engine.newGame()) {
            std::lock_guard<std::mutex> lock(errorMutex);
            if (!failed.exchange(true))
                error = engine.error();
            return;
        }
        for (std::size_t i; (i = next++) < line.size() && !stopped();) {
            const chess::Position& position = game.nodes[std::size_t(line[i])].position;
            if (position.hasLegalMove()) {
                Analysis analysis;
                if (!engine.analyse(position, limits, analysis, stopped)) {
                    std::lock_guard<std::mutex> lock(errorMutex);
                    if (!failed.exchange(true))
                        error = engine.error();
                    return;
                }
                if (!analysis.lines.empty())
                    out[i] = analysis.lines.front().score;  // each index is written by one thread only
            }
            if (progress)
                progress(++done, line.size());
        }
    };
    std::vector<std::thread> threads;
    for (unsigned i = 1; i < std::max(1u, std::min<unsigned>(engines, unsigned(line.size()))); ++i)
        threads.emplace_back(work);
    work();
    for (std::thread& thread : threads)
        thread.join();
    return !stopped();
}

}  // namespace engine
