// Najdi_ over the real games of the shared test data.
#include "DatabaseSandbox.h"
#include "Sweep.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// The same file is both read into memory here and linked as the searched database, so each
// comparison below runs over identical bytes.
const char* const RealBook = TARNEL_SHARED_DIR "/data/book_real.pgn";

class NajdiRealGames : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Binary mode keeps the bytes exactly as on disk, including CR LF, which the offset
        // comparisons below depend on.
        std::ifstream in(RealBook, std::ios::binary);
        ASSERT_TRUE(in) << RealBook;
        book.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        sandbox.linkDatabase(RealBook);
    }

    DatabaseSandbox sandbox;
    std::string book;
};

TEST_F(NajdiRealGames, AllCriteriaOffVisitsEveryGame)
{
    const std::vector<std::int32_t> markers = markerOffsets(book);
    // Guards against a missing or truncated data file letting the equality below pass with few or
    // no games.
    ASSERT_GT(markers.size(), 15000u);
    EXPECT_EQ(resultsOf(sweep(Query())), markers);
}

TEST_F(NajdiRealGames, CriteriaFindWhatThePlainModelFinds)
{
    const Query queries[] = {
        Query().white("Carlsen"),    Query().black("Kasparov"),   Query().year("18"),
        Query().eco("B9?"),          Query().result("0-1\""),     Query().site("?").round("1\""),
        Query().white("Van N\xFCss"),      Query().year("2012.06").black("?a"),
    };
    for (const Query& q : queries) {
        const std::vector<Found> found = sweep(q);
        // Each query's results must equal the plain model's over the same text, and more than one
        // game must match so that the comparison is not empty.
        EXPECT_EQ(found, referenceSweep(book, q));
        EXPECT_GT(found.size(), 1u) << "the criteria should match some games";
    }
}

}  // namespace
