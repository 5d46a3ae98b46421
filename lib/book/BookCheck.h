#pragma once
// Reads a database the way the search does, collecting every game with all
// criteria off, and notes each place where the search would stop.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace book {

struct CheckFault {
    std::uint64_t count = 0;
    std::vector<std::uint64_t> firstOffsets;  // a few, in file order
    void add(std::uint64_t offset);
};

struct CheckResult {
    std::string readError;  // empty when the file was read whole
    std::uint64_t size = 0;
    std::uint64_t games = 0;
    std::uint64_t longestGame = 0;          // bytes, from its marker to the next
    int startCode = 0;                      // -211 or -219 for the first game, else 0
    std::map<int, CheckFault> missingTags;  // search code (-212..-218) -> games
    // Not faults for our search, which reads on past a chunk and past NUL bytes;
    // noted for other readers of the layout, which may stop there.
    CheckFault tooLongGames;  // longer than one chunk can hold
    CheckFault nulBytes;      // a NUL-terminated scan would stop at them
    bool tooBig = false;      // past the 32-bit offsets

    bool ok() const;
};

CheckResult checkBook(const std::string& path);

}  // namespace book
