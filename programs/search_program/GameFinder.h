#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>
#include <functional>

// One call of the search library: the game from `start` on that meets the
// criteria (site, year, round, white, black, result, ECO). Returns its offset
// or a negative code, and sets `next` as the library does.
struct Criteria {
    std::array<QByteArray, 7> texts;  // 8-bit text as passed to the library
    std::array<bool, 7> on{};
};
using GameFinder = std::function<std::int32_t(std::int32_t start, std::int32_t* next, const Criteria& criteria)>;
