#pragma once
// The layout the search reads: each game starts with the marker, and the seven
// tags after it must each begin within a 60-byte window (see HeaderCheck).

#include "lib/pgn_text/GameSplitter.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace book {

inline constexpr std::string_view kGameMarker = "[Event \"";

// What a marker inside a game becomes: same length, visibly changed, no longer
// a game start.
inline constexpr std::string_view kNeutralMarker = "[Event '";

// Window in which each tag's left bracket must begin, counted from where the
// previous step stopped (bytes).
inline constexpr std::size_t kTagWindow = 60;

// The eight tags of every game, in order, with their PGN "unknown" values.
using pgn_text::kRosterNames;
using pgn_text::kRosterSize;
inline constexpr std::string_view kRosterUnknown[kRosterSize] = {"?", "?", "????.??.??", "?", "?", "?", "*", "?"};
inline constexpr std::size_t kResultIndex = 6;

// The search reads 1,000,000-byte chunks and needs the next game's marker
// whole inside the chunk that begins at a game.
inline constexpr std::size_t kChunkBytes = 1000000;
inline constexpr std::size_t kMaxGameBytes = kChunkBytes - kGameMarker.size();

// Offsets are 32-bit signed.
inline constexpr std::uint64_t kMaxBookBytes = 2147483647;

// Longest value that keeps the next tag inside its window, with nothing but
// `"]` and the line end between a value and the next tag's bracket.
inline constexpr std::size_t maxValueBytes(std::size_t rosterIndex, std::size_t eolBytes)
{
    const std::size_t afterValue = 2 + eolBytes;   // "] and the line end
    const std::size_t lastStart = kTagWindow - 1;  // window positions 0..59
    const std::size_t before = rosterIndex == 0 ? kGameMarker.size() : 0;
    return lastStart - afterValue - before;
}

static_assert(maxValueBytes(0, 2) == 47 && maxValueBytes(1, 2) == 55);
static_assert(maxValueBytes(0, 1) == 48 && maxValueBytes(1, 1) == 56);

}  // namespace book
