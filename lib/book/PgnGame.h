#pragma once
// One game as read from a PGN file, before it is laid out for the database.

#include "lib/book/BookLayout.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace book {

struct Tag {
    std::string name;
    std::string value;  // as written between the quotes, escapes kept
};

struct PgnGame {
    std::array<std::string, kRosterSize> roster;  // values of the eight tags, in kRosterNames order
    std::array<bool, kRosterSize> hasRoster{};
    std::vector<Tag> otherTags;   // the other tags that are kept, in the order read
    std::size_t tagCount = 0;     // every tag read, kept or not
    std::string moves;            // input bytes, lines joined by the output line end
    std::uint64_t firstLine = 0;  // 1-based line of its first tag or move text
    bool lineTooLong = false;     // held a line the reader could not take whole
    bool tooLong = false;         // longer than one search chunk holds; text was dropped
    bool lastInFile = false;

    bool empty() const { return tagCount == 0 && moves.empty() && !lineTooLong && !tooLong; }
    void clear()
    {
        // Strings keep their capacity: memory stays flat from game to game.
        for (std::string& value : roster)
            value.clear();
        hasRoster.fill(false);
        otherTags.clear();
        tagCount = 0;
        moves.clear();
        firstLine = 0;
        lineTooLong = tooLong = lastInFile = false;
    }
};

}  // namespace book
