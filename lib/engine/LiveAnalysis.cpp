/*
 * Runs one engine on a background thread that follows the latest wanted position. follow and pause
 * store a request under the mutex and wake the thread. The thread then stops the current search,
 * starts the engine if needed, sends an infinite search and reads its info lines in short rounds.
 * Results reach callers only through publish, which changes the snapshot under the same mutex and
 * raises its version, so snapshot() copies a consistent state. quitting_ also serves as the cancel
 * flag of every engine wait, so the destructor does not wait on the engine.
 */
#include "lib/engine/LiveAnalysis.h"

namespace engine {

// thread_ is the last member, so every other member exists before run() starts on it.
LiveAnalysis::LiveAnalysis(EngineOptions options) : options_(std::move(options)), thread_([this] { run(); }) {}

LiveAnalysis::~LiveAnalysis()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Setting it under the lock keeps the thread from missing it between its predicate check
        // and its sleep.
        quitting_ = true;
    }
    wanted_.notify_all();
    thread_.join();
}

void LiveAnalysis::follow(const chess::Position& position)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        position_ = position;
        paused_ = false;
    }
    wanted_.notify_all();
}

void LiveAnalysis::pause()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        paused_ = true;
        // Dropping the wanted position means that a follow given just before this is never
        // searched.
        position_.reset();
    }
    wanted_.notify_all();
}

LiveSnapshot LiveAnalysis::snapshot() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return snapshot_;
}

void LiveAnalysis::publish(const std::function<void(LiveSnapshot&)>& change)
{
    std::lock_guard<std::mutex> lock(mutex_);
    change(snapshot_);
    ++snapshot_.version;
}

void LiveAnalysis::run()
{
    UciEngine engine;
    std::optional<AnalysisCollector> collector;  // of the position being searched
    std::string line;
    for (;;) {
        std::optional<chess::Position> next;
        bool pause = false;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // Idle until there is something to do; while searching, look again between the engine's lines.
            if (!collector)
                wanted_.wait(lock, [&] { return quitting_ || position_; });
            if (quitting_)
                return;  // the engine ends with `engine`
            next = std::exchange(position_, std::nullopt);
            pause = paused_;
        }
        // A new position and a pause both end the running search first; the collector goes first
        // so no late line is added.
        if ((next || pause) && collector) {
            collector.reset();
            if (!engine.stopSearch(&quitting_)) {
                // Said, and the engine ended: the next position starts it again.
                publish([&](LiveSnapshot& s) { s.error = engine.error(); });
                continue;
            }
        }
        if (next) {
            if (!engine.running()) {
                // The earlier fault is cleared before the restart, so a window sees that a retry
                // is under way.
                publish([&](LiveSnapshot& s) { s.error.clear(); });
                if (!engine.start(options_, &quitting_)) {
                    publish([&](LiveSnapshot& s) {
                        s.error = engine.error();
                        s.analysis = {};
                    });
                    continue;
                }
            }
            SearchLimits infinite;
            infinite.infinite = true;
            const std::string fen = next->fen();
            publish([&](LiveSnapshot& s) {
                s.fen = fen;
                s.analysis = {};
                s.engineName = engine.name();
                s.error.clear();
            });
            if (!engine.go(*next, infinite)) {
                publish([&](LiveSnapshot& s) { s.error = engine.error(); });
                continue;
            }
            collector.emplace(*next);
        }
        if (!collector)
            continue;
        // Lines as they come, a short wait at most, so that a new position is taken up at once.
        bool changed = false;
        // At most 200 lines a round, and only the first read waits up to 20 ms, so an engine
        // flooding info lines still lets a new request through.
        for (int read = 0; read < 200; ++read) {
            const EngineProcess::Read got = engine.readLine(line, read == 0 ? 20 : 0);
            if (got == EngineProcess::Read::Ended) {
                collector.reset();
                publish([&](LiveSnapshot& s) { s.error = engine.error(); });
                break;
            }
            if (got == EngineProcess::Read::Timeout)
                break;
            if (const auto info = parseInfo(line))
                changed |= collector->add(*info);
        }
        // A round that changed nothing publishes nothing, so version grows only with a visible
        // change.
        if (changed && collector)
            publish([&](LiveSnapshot& s) { s.analysis = collector->analysis(); });
    }
}

}  // namespace engine
