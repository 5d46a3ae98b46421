#pragma once

#include <array>
#include <cstdint>

// The games found by the last search (or set by a memory choice): their
// database offsets, indexes 1 to 301, and their number.
struct FoundGames {
    static constexpr int kLimit = 301;

    std::array<std::int32_t, kLimit + 1> FoundOffsets{};  // index 0 unused
    int FoundCount = 0;
};
