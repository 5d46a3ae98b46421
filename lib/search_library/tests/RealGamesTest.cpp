// Najdi_ over the real games of the shared test data.
#include "lib/search_library/tests/DatabaseSandbox.h"
#include "lib/search_library/tests/Sweep.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// Path supplied by the build as a macro.
const char* const RealBook = TARNEL_BOOK_REAL;
const char* const ShippedBook = TARNEL_TREE_DIR "/dataTarnel/book_x_xx.pgn";

// SetUp loads the real games. A test may call use() again to switch files, which replaces both the
// bytes in `book` and the linked database.
class NajdiRealGames : public ::testing::Test {
protected:
    void SetUp() override { use(RealBook); }

    void use(const char* file)
    {
        std::ifstream in(file, std::ios::binary);
        ASSERT_TRUE(in) << file;
        book.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // The library reads through the link the same bytes that `book` holds, so offsets from the
        // model apply to both.
        sandbox.linkDatabase(file);
    }

    DatabaseSandbox sandbox;
    std::string book;
};

TEST_F(NajdiRealGames, AllCriteriaOffVisitsEveryGame)
{
    const std::vector<std::int32_t> markers = markerOffsets(book);
    // A floor on the game count, so a short or empty file cannot pass the test with almost nothing
    // to visit.
    ASSERT_GT(markers.size(), 15000u);
    EXPECT_EQ(resultsOf(sweep(Query())), markers);
}

// The database the build ships: every game reachable, no header fault.
TEST_F(NajdiRealGames, ShippedDatabaseVisitsEveryGame)
{
    // Replaces the fixture's book with the shipped file before anything is read.
    use(ShippedBook);
    const std::vector<std::int32_t> markers = markerOffsets(book);
    ASSERT_GT(markers.size(), 1000u);
    EXPECT_EQ(resultsOf(sweep(Query())), markers);
    EXPECT_EQ(sweep(Query().white("Carlsen")), referenceSweep(book, Query().white("Carlsen")));
}

// The library and the plain model must give the same sequence of answers over a full sweep.
TEST_F(NajdiRealGames, CriteriaFindWhatThePlainModelFinds)
{
    const Query queries[] = {
        Query().white("Carlsen"),     Query().black("Kasparov"),
        Query().year("18"),           Query().eco("B9?"),
        Query().result("0-1\""),      Query().site("?").round("1\""),
        Query().white("Van N\xFCss"), Query().year("2012.06").black("?a"),
    };
    for (const Query& q : queries) {
        const std::vector<Found> found = sweep(q);
        EXPECT_EQ(found, referenceSweep(book, q));
        // A sweep ends with one final answer, so more than one means at least one match that was
        // resumed from.
        EXPECT_GT(found.size(), 1u) << "the criteria should match some games";
    }
}

}  // namespace
