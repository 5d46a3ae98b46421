#pragma once
// What a list of found games shows of each: its place in the file and its
// main tags, as the scan reports them (pgn_scan::GameRecord without its
// text), so that listing thousands of games reads none of their texts.
//
// Kept in groups of kRecordsPerGroup games, one store value each: a
// directory of its blocks, then blocks of kRecordsPerBlock games, each game
// written as its gap after the one before and the tags that differ from
// the one before (a tournament's games share their event, site and date).
// A game is read from its block's start; a group's directory and its blocks
// lie in one stretch of the file, so that the pages a long list needs can
// be asked of the disk all at once (StoreReader::prefetch), and each block
// is copied out with a read of its own (StoreReader::copy).

#include "lib/pgn_scan/GameRecord.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace position_index {

class StoreReader;

constexpr std::uint64_t kRecordsPerGroup = 65536;
constexpr std::uint64_t kRecordsPerBlock = 32;

// Gathers the records of games in file order into groups.
class RecordGroupWriter {
public:
    void add(const pgn_scan::GameRecord& record);
    // The game added last now reaches `length` bytes (a grown file's last old game).
    void setLastLength(std::uint64_t length);
    // Whether a whole group is waiting to be taken.
    bool groupReady() const { return pending_.size() > kRecordsPerGroup; }
    // The next group's value, whole or (at the end) what is left; empty when nothing is.
    std::string takeGroup(bool atEnd);

private:
    using Fields = std::array<std::string, 11>;
    struct Pending {
        std::uint64_t offset, length;
        Fields fields;
    };
    std::vector<Pending> pending_;
};

// Calls `visit` with the record of each game of ascending `numbers` (their
// text left empty); false when the store lacks one.
bool readRecords(const StoreReader& store, const std::vector<std::uint64_t>& numbers,
                 const std::function<void(std::uint64_t number, const pgn_scan::GameRecord& record)>& visit);

}  // namespace position_index
