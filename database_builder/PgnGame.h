#pragma once
// One game as read from a PGN file, before it is laid out for the database.

#include "TagLine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace book {

struct PgnGame {
    std::vector<Tag> tags;       // in the order read
    std::string moves;           // input bytes, lines joined by the output line end
    std::uint64_t firstLine = 0; // 1-based line of its first tag or move text
    bool lineTooLong = false;    // held a line the reader could not take whole
    bool tooLong = false;        // longer than the search can read; text was dropped
    bool lastInFile = false;

    bool empty() const { return tags.empty() && moves.empty() && !lineTooLong && !tooLong; }
    void clear()
    {
        tags.clear();            // keeps capacity: memory stays flat
        moves.clear();
        firstLine = 0;
        lineTooLong = tooLong = lastInFile = false;
    }
};

}  // namespace book
