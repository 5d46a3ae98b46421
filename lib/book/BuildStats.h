/*
 * Counters that a build fills as it reads source files and writes games, kept for the final
 * report. Each skip-reason enum's value indexes its own counter array, so kGameSkipKinds and
 * kFileSkipKinds must stay equal to the number of enum members.
 */
#pragma once
// What a build did, for its final report.

#include "lib/book/BookLayout.h"

#include <array>
#include <cstdint>

namespace book {

enum class GameSkip { NoTag, NoEnd, TooLong, LineTooLong };
inline constexpr std::size_t kGameSkipKinds = 4;

enum class FileSkip { Unreadable, Binary, Utf16, IsOutput, ReadError };
inline constexpr std::size_t kFileSkipKinds = 5;

struct BuildStats {
    std::uint64_t filesRead = 0;
    std::uint64_t bytesRead = 0;
    std::uint64_t gamesRead = 0;
    std::uint64_t gamesWritten = 0;
    std::uint64_t bytesWritten = 0;
    std::array<std::uint64_t, kRosterSize> filled{};     // per roster tag
    std::array<std::uint64_t, kRosterSize> shortened{};  // per roster tag
    std::uint64_t charactersReplaced = 0;
    std::uint64_t markersChanged = 0;
    std::uint64_t filesReadAsLatin = 0;  // not valid UTF-8
    std::array<std::uint64_t, kGameSkipKinds> gamesSkipped{};
    std::array<std::uint64_t, kFileSkipKinds> filesSkipped{};
    bool stoppedAtLimit = false;

    // Returns a reference so a caller can count in place; for example,
    // ++stats.skipped(GameSkip::TooLong) increments gamesSkipped[2].
    std::uint64_t& skipped(GameSkip why) { return gamesSkipped[static_cast<std::size_t>(why)]; }
    std::uint64_t& skipped(FileSkip why) { return filesSkipped[static_cast<std::size_t>(why)]; }
};

}  // namespace book
