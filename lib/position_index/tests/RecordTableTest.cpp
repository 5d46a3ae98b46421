// The records of a store read back as they were written, against the
// records themselves: any choice of games, across blocks and groups, with
// tags shared with the game before or not, and the last game's length set
// again as a grown file's is.

#include "lib/position_index/RecordTable.h"
#include "lib/position_index/Store.h"
#include "lib/position_index/Varint.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace position_index {

namespace {

std::vector<std::string> fieldsOf(const pgn_scan::GameRecord& r)
{
    return {r.event, r.site, r.date, r.round, r.white, r.black, r.result, r.eco, r.whiteElo, r.blackElo, r.member};
}

// Games as a file has them: tournaments of a few rounds share their event,
// site and date; some tags are missing, some hold quotes, tabs or UTF-8;
// blank lines or junk between games now and then.
std::vector<pgn_scan::GameRecord> sampleGames(std::uint64_t count)
{
    std::vector<pgn_scan::GameRecord> games(count);
    std::uint64_t offset = 3;
    for (std::uint64_t i = 0; i < count; ++i) {
        pgn_scan::GameRecord& g = games[i];
        g.offset = offset;
        g.length = 200 + i * 7919 % 1500;
        offset += g.length + (i % 97 == 0 ? 41 : 0);
        g.event = "Open \"" + std::to_string(i / 9) + "\"";
        g.site = i % 5 ? "Wijk\taan Zee" : "";
        g.date = "2024.01." + std::to_string(i / 9 % 28 + 1);
        g.round = std::to_string(i % 9 + 1);
        g.white = "Caruana " + std::to_string(i * 31 % 1000);
        g.black = i % 3 ? "Ding Liren" : "Jürgen";
        g.result = i % 4 ? "1-0" : "1/2-1/2";
        g.eco = i % 7 ? "B90" : "";
        g.whiteElo = std::to_string(2000 + i % 800);
        g.blackElo = i % 11 ? "2700" : "";
        g.member = i < count / 2 ? "" : "b.pgn";
    }
    return games;
}

}  // namespace

TEST(RecordTable, ReadsBackEveryChoiceOfGames)
{
    const std::uint64_t count = 2 * kRecordsPerGroup + 3 * kRecordsPerBlock + 5;
    std::vector<pgn_scan::GameRecord> games = sampleGames(count);
    TempFolder folder;
    const std::string path = (folder.path() / "index").string();
    std::string error;
    {
        StoreWriter store;
        ASSERT_TRUE(store.create(path, 1 << 30, error)) << error;
        RecordGroupWriter writer;
        std::uint64_t group = 0;
        for (std::uint64_t i = 0; i < count; ++i) {
            writer.add(games[i]);
            if (i + 1 == count)  // as a grown file's last old game, when the first new one is found
                writer.setLastLength(games[i].length += 40);
            if (writer.groupReady()) {
                ASSERT_TRUE(store.append(Table::Records, bigEndianKey(group++), writer.takeGroup(false), error));
            }
        }
        for (std::string value; !(value = writer.takeGroup(true)).empty();)
            ASSERT_TRUE(store.append(Table::Records, bigEndianKey(group++), value, error));
        ASSERT_TRUE(store.finish(error)) << error;
    }
    StoreReader store;
    ASSERT_TRUE(store.open(path, error)) << error;

    std::vector<std::uint64_t> all(count), sparse, edges, repeated = {7, 7, 8};
    for (std::uint64_t i = 0; i < count; ++i) {
        all[i] = i;
        if (i % 997 == 0)
            sparse.push_back(i);
    }
    for (const std::uint64_t at : {kRecordsPerBlock, kRecordsPerGroup, 2 * kRecordsPerGroup})
        for (const std::uint64_t i : {at - 1, at, at + 1})
            edges.push_back(i);
    edges.push_back(count - 1);
    for (const auto& numbers : {all, sparse, edges, repeated}) {
        std::size_t next = 0;
        EXPECT_TRUE(readRecords(store, numbers, [&](std::uint64_t number, const pgn_scan::GameRecord& record) {
            ASSERT_LT(next, numbers.size());
            ASSERT_EQ(number, numbers[next++]);
            const pgn_scan::GameRecord& expected = games[number];
            EXPECT_EQ(record.offset, expected.offset) << number;
            EXPECT_EQ(record.length, expected.length) << number;
            EXPECT_EQ(fieldsOf(record), fieldsOf(expected)) << number;
        }));
        EXPECT_EQ(next, numbers.size());
    }
    // A game the store does not have is said, not made up.
    EXPECT_FALSE(readRecords(store, {count}, [](std::uint64_t, const pgn_scan::GameRecord&) {}));
}

}  // namespace position_index
