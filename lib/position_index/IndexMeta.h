#pragma once
// The store's record of what it indexes: the file's version, how deep it
// reads, its games and how the scan read the file.

#include "lib/position_index/SourceStamp.h"

#include "lib/pgn_text/Encoding.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace position_index {

// Raised whenever what the store holds, or how, changes: an index of another format is made anew.
constexpr std::uint64_t kFormat = 2;

struct IndexMeta {
    std::uint64_t format = kFormat;
    std::string path;  // the file's real path, as it was indexed
    SourceStamp source;
    bool compressed = false;
    std::uint64_t openingTable = 0;  // a hash of the opening names the games were named by
    std::uint64_t depth = 0;         // positions up to this many half-moves from a game's start are kept
    std::uint64_t games = 0;
    std::uint64_t gamesTooLong = 0;  // games the scan does not hand over whole (GameRecord::textCut)
    pgn_text::Encoding encoding = pgn_text::Encoding::Utf8;  // as the scan read the file
};

std::string encodeMeta(const IndexMeta& meta);
std::optional<IndexMeta> decodeMeta(std::string_view bytes);

// A hash of the opening names this program ships with (positions::openingTables).
std::uint64_t openingTableHash();

}  // namespace position_index
