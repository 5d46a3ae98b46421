#pragma once
// What the store keeps of each game, once: where its text lies, what a tree
// counts of it and its opening. Games are numbered in file order from 0 and
// kept in chunks of kGamesPerChunk, each its own record.

#include "lib/positions/OpeningTree.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace position_index {

constexpr std::uint64_t kGamesPerChunk = 1024;

struct IndexedGame {
    std::uint64_t offset = 0, length = 0;  // in the file's text, as the scan counts them
    positions::GameFacts facts;
    std::uint32_t opening = 0;  // 1 + the opening's number in the store's table; 0 for none
};

std::string encodeChunk(const std::vector<IndexedGame>& games);
std::vector<IndexedGame> decodeChunk(std::string_view chunk);

}  // namespace position_index
