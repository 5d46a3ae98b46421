#pragma once
// The scan's rules written the plain way, for comparison: the whole file in
// memory, split into lines, each line looked at from its first byte to its
// last. Slow and obviously right.

#include "lib/pgn_scan/GameRecord.h"
#include "lib/pgn_scan/Query.h"

#include <map>
#include <string>
#include <vector>

namespace model {

// A file's games with their values, read once for many queries.
struct File {
    std::vector<pgn_scan::GameRecord> games;
    std::vector<std::map<std::string, std::string>> values;  // per game, every tag's last value
};
// Lines longer than `maxLine` are move text.
File readFile(const std::string& bytes, std::size_t maxLine = 1 << 20);

// Every game of the file that meets `query`.
std::vector<pgn_scan::GameRecord> findGames(const File& file, const pgn_scan::Query& query);

}  // namespace model
