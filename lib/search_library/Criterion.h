#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// One search criterion as the header matcher compares it: a copy of at most
// 19 bytes of the caller's text, ending at its first NUL byte.
struct Criterion {
    static constexpr std::size_t kCapacity = 19;

    // Copies `length` bytes of `text` (none when length <= 0 or text is null);
    // longer texts are cut to kCapacity bytes.
    static Criterion fromCall(const char* text, std::int32_t length, std::int32_t on);

    char text[kCapacity + 1] = {};
    std::size_t length = 0;  // bytes before the first NUL
    bool on = false;
};

// Site, year, Round, White, Black, Result, ECO: the order of the header tags.
using Criteria = std::array<Criterion, 7>;
