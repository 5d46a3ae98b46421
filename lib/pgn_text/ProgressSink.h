#pragma once
// Receives a build's progress now and then.

#include <cstdint>

namespace pgn_text {

class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void update(std::uint64_t bytesDone, std::uint64_t bytesTotal, std::uint64_t games) = 0;
    virtual void finish() = 0;
};

}  // namespace pgn_text
