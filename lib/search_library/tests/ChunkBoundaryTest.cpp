// Najdi_ where the 1,000,000-byte chunk matters: games cut by a chunk's end,
// a file of exactly one chunk, games longer than a chunk, NUL bytes.
#include "lib/search_library/tests/DatabaseSandbox.h"
#include "lib/search_library/tests/Sweep.h"
#include "lib/search_library/tests/TestGames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr std::int32_t Chunk = 1000000;

// Appends generated games and remembers where each begins.
struct DatabaseBuilder {
    std::int32_t add(const std::string& white, std::size_t size, bool nulInMoves = false)
    {
        GameFields fields;
        fields.white = white;
        std::string game = gameText(fields, size);
        if (nulInMoves)
            game[game.size() - 3] = '\0';
        const auto offset = static_cast<std::int32_t>(bytes.size());
        bytes += game;
        return offset;
    }
    // Fillers of `size` bytes (the last one shorter or longer) until `end`.
    void fillTo(std::size_t end, std::size_t size = 700)
    {
        int n = 0;
        while (bytes.size() + 2 * size <= end)
            add("Filler", size, ++n % 7 == 0);
        add("Filler", end - bytes.size());
    }
    std::string bytes;
};

class NajdiChunks : public ::testing::Test {
protected:
    void expectSameAsReference(const std::vector<Query>& queries) const
    {
        for (const Query& q : queries) {
            SCOPED_TRACE(q.texts[Query::White]);
            EXPECT_EQ(sweep(q), referenceSweep(db.bytes, q));
        }
    }

    DatabaseSandbox sandbox;
    DatabaseBuilder db;
};

TEST_F(NajdiChunks, GamesNearAndAcrossTheFirstChunksEnd)
{
    db.fillTo(Chunk - 700);
    const std::int32_t inside = db.add("Inside", 400);                 // ends 300 bytes before the chunk's end
    const std::int32_t straddling = db.add("Straddling", 1000, true);  // NUL before the chunk's end
    const std::int32_t after = db.add("After", 500);
    db.fillTo(2300000);
    sandbox.writeDatabase(db.bytes);

    EXPECT_EQ(callNajdi(0, Query().white("Inside")), (Found{inside, straddling}));
    EXPECT_EQ(callNajdi(0, Query().white("Straddling")), (Found{straddling, after}));
    EXPECT_EQ(callNajdi(inside, Query().white("Af")), (Found{after, after + 500}));
    EXPECT_EQ(resultsOf(sweep(Query())), markerOffsets(db.bytes));
    expectSameAsReference({Query().white("Filler"), Query().white("Nobody"), Query().white("?n")});
}

TEST_F(NajdiChunks, FileOfExactlyOneChunk)
{
    db.fillTo(Chunk - 800);
    const std::int32_t last = db.add("Last", 800);
    ASSERT_EQ(db.bytes.size(), static_cast<std::size_t>(Chunk));
    sandbox.writeDatabase(db.bytes);

    EXPECT_EQ(callNajdi(0, Query().white("Last")), (Found{last, -1}));
    EXPECT_EQ(callNajdi(0, Query().white("Nobody")), (Found{-30, -1}));
    EXPECT_EQ(resultsOf(sweep(Query())), markerOffsets(db.bytes));
}

// The second game's marker lies whole in the first chunk (999,992), is cut by
// its end, or lies beyond it: the first game is tested on the chunk's bytes
// and the next game found by reading on.
TEST_F(NajdiChunks, GameLongerThanAChunk)
{
    for (std::size_t longSize : {999992u, 999993u, 999999u, 1000000u, 1000001u, 2500000u}) {
        SCOPED_TRACE(longSize);
        db = DatabaseBuilder();
        db.add("Long", longSize);
        const std::int32_t second = db.add("Second", 600);
        const std::int32_t third = db.add("Third", 600);
        sandbox.writeDatabase(db.bytes);

        EXPECT_EQ(callNajdi(0), (Found{0, second}));
        EXPECT_EQ(callNajdi(0, Query().white("Second")), (Found{second, third}));
        EXPECT_EQ(callNajdi(0, Query().white("Nobody")), (Found{-30, -1}));
        EXPECT_EQ(resultsOf(sweep(Query())), markerOffsets(db.bytes));
        expectSameAsReference({Query().white("Third")});
    }
}

TEST_F(NajdiChunks, LastGameOfAChunkOrLonger)
{
    for (std::size_t longSize : {1000000u, 1200000u}) {
        SCOPED_TRACE(longSize);
        db = DatabaseBuilder();
        db.add("Short", 500);
        const std::int32_t longGame = db.add("Long", longSize, true);
        sandbox.writeDatabase(db.bytes);

        EXPECT_EQ(callNajdi(0, Query().white("Long")), (Found{longGame, -1}));
        EXPECT_EQ(callNajdi(longGame), (Found{longGame, -1}));
        EXPECT_EQ(callNajdi(0, Query().white("Nobody")), (Found{-30, -1}));
    }
}

TEST_F(NajdiChunks, HeaderFaultInAGameLongerThanAChunk)
{
    db.add("Long", 1200000);
    db.add("Second", 600);
    db.bytes.replace(db.bytes.find("[ECO"), 4, "[Eco");
    sandbox.writeDatabase(db.bytes);
    EXPECT_EQ(callNajdi(0), (Found{-218, Found::Unwritten}));
}

}  // namespace
