#pragma once
// A one-line progress bar on a terminal: share done, bytes, games, rate.

#include "lib/pgn_text/ProgressSink.h"

#include <chrono>
#include <cstdio>

namespace pgn_text {

class ProgressBar : public ProgressSink {
public:
    explicit ProgressBar(std::FILE* terminal);
    void update(std::uint64_t bytesDone, std::uint64_t bytesTotal, std::uint64_t games) override;
    void finish() override;  // clears the line

private:
    using Clock = std::chrono::steady_clock;
    std::FILE* terminal_;
    Clock::time_point start_;
    Clock::time_point shown_;
    bool drawn_ = false;
};

}  // namespace pgn_text
