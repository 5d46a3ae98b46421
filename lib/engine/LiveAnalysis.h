#pragma once
// An engine that follows a board: each position given is searched until the
// next one comes (the search before it stopped first), on a thread of its
// own. What the engine sees is read from a snapshot whenever the caller
// wants it, so a window polls at its own pace and never waits for the engine.

#include "lib/engine/UciEngine.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace engine {

struct LiveSnapshot {
    std::uint64_t version = 0;  // grows with every change
    std::string fen;            // of the position the lines are for
    Analysis analysis;
    std::string engineName;
    std::string error;  // the engine's fault; the engine is then ended
};

class LiveAnalysis {
public:
    explicit LiveAnalysis(EngineOptions options);
    // Ends the engine and its thread at once, whatever the engine is doing.
    ~LiveAnalysis();
    LiveAnalysis(const LiveAnalysis&) = delete;
    LiveAnalysis& operator=(const LiveAnalysis&) = delete;

    // Searches this position from now on; starts the engine the first time
    // (and again after a fault).
    void follow(const chess::Position& position);
    // Stops searching, keeping the engine for the next position.
    void pause();
    LiveSnapshot snapshot() const;

private:
    void run();
    void publish(const std::function<void(LiveSnapshot&)>& change);

    const EngineOptions options_;
    mutable std::mutex mutex_;
    std::condition_variable wanted_;
    std::optional<chess::Position> position_;  // wanted, not yet sent
    bool paused_ = true;
    std::atomic<bool> quitting_{false};  // also cancels a wait on the engine
    LiveSnapshot snapshot_;
    std::thread thread_;
};

}  // namespace engine
