// Najdi_ on small databases: result codes, NextOffset, criteria.
#include "lib/search_library/tests/DatabaseSandbox.h"
#include "lib/search_library/tests/SearchQuery.h"
#include "lib/search_library/tests/TestGames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>

namespace {

// Each test gets its own sandbox, so database files do not carry over between tests.
class NajdiSmall : public ::testing::Test {
protected:
    DatabaseSandbox sandbox;
};

// Every other header field keeps its GameFields default.
GameFields player(const std::string& white)
{
    GameFields f;
    f.white = white;
    return f;
}

// Each case's database is written, then searched once with its query.
TEST_F(NajdiSmall, ResultCodesOfBrokenDatabases)
{
    const std::string good = gameText(player("A"));
    std::string noEco = good;
    // The tag is renamed, not deleted, so its bytes stay but a case-sensitive search for "[ECO" no
    // longer finds it.
    noEco.replace(noEco.find("[ECO"), 4, "[Eco");
    struct Case {
        const char* name;
        std::string database;
        std::int32_t start;
        Found expected;
        // Cases differ only in database and start, so they share this criterion.
        Query query = Query().white("A");
    } cases[] = {
        {"empty file", "", 0, {-30, -1}},
        {"blank line before the first game", "\r\n" + good, 0, {-211, Found::Unwritten}},
        {"byte-order mark", "\xEF\xBB\xBF" + good, 0, {-211, Found::Unwritten}},
        {"no game marker at all", "just text\r\n", 0, {-219, Found::Unwritten}},
        {"start inside the last game's move text",
         good,
         static_cast<std::int32_t>(good.size() - 10),
         {-219, Found::Unwritten}},
        {"start at the end of the file", good, static_cast<std::int32_t>(good.size()), {-30, -1}},
        {"start past the end of the file", good, static_cast<std::int32_t>(good.size() + 1000), {-30, -1}},
        {"negative start", good, -1, {-210, Found::Unwritten}},
        {"missing ECO before the first match", gameText(player("X")) + noEco + good, 0, {-218, Found::Unwritten}},
        {"NUL bytes before the first marker", std::string(3, '\0') + good, 0, {-211, Found::Unwritten}},
    };
    // The same database path is rewritten for each case, so each case sees only its own bytes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sandbox.writeDatabase(c.database);
        EXPECT_EQ(callNajdi(c.start, c.query), c.expected);
    }
}

TEST_F(NajdiSmall, MissingDatabase)
{
    sandbox.removeDatabase();
    // No file at the database path gives -208, and NextOffset is left alone.
    EXPECT_EQ(callNajdi(0), (Found{-208, Found::Unwritten}));
}

// Neither may hang the call: a read that fails is reported as such.
TEST_F(NajdiSmall, DatabaseThatIsNotAFile)
{
    sandbox.removeDatabase();
    // A FIFO without a writer would block an open that waits; the call must report -210 instead.
    ASSERT_EQ(::mkfifo(sandbox.databasePath().c_str(), 0600), 0);
    EXPECT_EQ(callNajdi(0), (Found{-210, Found::Unwritten})) << "a FIFO";
    sandbox.removeDatabase();
    // A folder opens but cannot be read as a file, so it gives the same code.
    std::filesystem::create_directory(sandbox.databasePath());
    EXPECT_EQ(callNajdi(0), (Found{-210, Found::Unwritten})) << "a folder";
}

TEST_F(NajdiSmall, FindsGamesInOrderAndResumesAtNextOffset)
{
    const std::string a = gameText(player("Anand")), b = gameText(player("Carlsen")), c = gameText(player("Anand, V")),
                      d = gameText(player("Carlsen"));
    // Each game's offset is the sum of the sizes of the games before it.
    const std::int32_t offB = static_cast<std::int32_t>(a.size()), offC = offB + static_cast<std::int32_t>(b.size()),
                       offD = offC + static_cast<std::int32_t>(c.size());
    sandbox.writeDatabase(a + b + c + d);

    // With no criteria the first game matches, and NextOffset is the following marker.
    EXPECT_EQ(callNajdi(0), (Found{0, offB})) << "all criteria off: the game at the start";
    EXPECT_EQ(callNajdi(offB), (Found{offB, offC}));
    EXPECT_EQ(callNajdi(0, Query().white("Carlsen")), (Found{offB, offC}));
    // The last game has no following marker, so NextOffset is -1.
    EXPECT_EQ(callNajdi(offC, Query().white("Carlsen")), (Found{offD, -1})) << "the last game matches";
    // "Anand, V" matches "Anand" because the criterion is compared as a prefix of the value; the
    // second game is skipped.
    EXPECT_EQ(callNajdi(offB, Query().white("Anand")), (Found{offC, offD}));
    EXPECT_EQ(callNajdi(offD, Query().white("Anand")), (Found{-30, -1}));
    // Nothing matches the lowercase name, so the scan reaches the end with -30.
    EXPECT_EQ(callNajdi(0, Query().white("carlsen")), (Found{-30, -1})) << "case counts";
}

TEST_F(NajdiSmall, CriteriaOfEveryTag)
{
    GameFields f;
    f.site = "Wijk aan Zee NED";
    f.date = "2013.01.12";
    f.round = "3.4";
    f.white = "Carlsen, Magnus";
    f.black = "Aronian, Levon";
    f.result = "1/2-1/2";
    f.eco = "E21";
    // The surrounding games have default fields, so each query below matches only the middle game.
    const std::string other = gameText(GameFields());
    sandbox.writeDatabase(other + gameText(f) + other);
    const std::int32_t off = static_cast<std::int32_t>(other.size());

    // A criterion may run into the closing quote ("3.4\""). '?' takes any byte. The year is a
    // prefix of Date. An empty criterion is switched on yet matches anything.
    const Query matching[] = {
        Query().site("Wijk"),
        Query().year("2013"),
        Query().round("3.4\""),
        Query().black("Aro"),
        Query().result("1/2"),
        Query().eco("E2?"),
        Query().site("W?jk").year("20").round("3").white("Carlsen, Magnus\"").black("").result("1/2-").eco("E21"),
    };
    for (const Query& q : matching)
        EXPECT_EQ(callNajdi(0, q).result, off);
}

// 25 letters are cut to 19 and so match a value of exactly 19; the only game gives NextOffset -1.
TEST_F(NajdiSmall, CriterionLongerThanNineteenBytesIsCut)
{
    GameFields f;
    f.white = std::string(19, 'a');
    sandbox.writeDatabase(gameText(f));
    // Compared whole, 25 letters could not match a value of 19.
    EXPECT_EQ(callNajdi(0, Query().white(std::string(25, 'a'))), (Found{0, -1}));
}

TEST_F(NajdiSmall, NulBytesAreOrdinaryBytes)
{
    GameFields nulSite;
    nulSite.site = std::string("A\0B", 3);
    nulSite.white = "Target";
    std::string first = gameText(GameFields());
    // Four bytes before the end falls after the result in the move text, so the header of the
    // first game is untouched.
    first.insert(first.size() - 4, std::string(5, '\0'));  // in the move text
    const std::string second = gameText(nulSite);
    sandbox.writeDatabase(first + second);
    const std::int32_t off = static_cast<std::int32_t>(first.size());

    // The NULs do not hide the second game's marker.
    EXPECT_EQ(callNajdi(0), (Found{0, off}));
    // '?' matches the NUL byte inside the site value.
    EXPECT_EQ(callNajdi(0, Query().site("A?B")), (Found{off, -1}));
    // The criterion ends at its first NUL: "A\0zz" compares as "A".
    EXPECT_EQ(callNajdi(0, Query().site(std::string("A\0zz", 4)).white("Target")), (Found{off, -1}));
}

}  // namespace
