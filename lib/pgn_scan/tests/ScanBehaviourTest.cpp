// What a caller of scanFile sees beyond the games: encodings, progress,
// cancelling, counting, ranges, and files that are hardly PGN at all.

#include "lib/pgn_scan/BlockReader.h"
#include "lib/pgn_scan/tests/ScanCollect.h"
#include "testing/GameSplitCases.h"

#include <gtest/gtest.h>

namespace {

using pgn_scan::Encoding;
using pgn_scan::Query;

// Tag lines, a blank line, the moves and a blank line; the default moves end in 1-0.
std::string game(const std::string& tags, const std::string& moves = "1. e4 e5 1-0")
{
    return tags + "\n" + moves + "\n\n";
}

Query playerQuery(const std::string& text, bool ignoreCase)
{
    Query q;
    q.texts.push_back(pgn_scan::playerCondition(text, pgn_scan::Match::Prefix, ignoreCase));
    return q;
}

// Each found game is cut from the text by its offset and length, and the pieces must equal the
// case's games byte for byte.
TEST(ScanBehaviour, GamesBeginAndEndWhereEveryReaderSplitsThem)
{
    TempFolder folder;
    for (const testkit::GameSplitCase& c : testkit::gameSplitCases()) {
        const std::string path = folder.write("split.pgn", c.text);
        std::vector<std::string> games;
        for (const pgn_scan::GameRecord& record : collect(path).games)
            games.push_back(c.text.substr(record.offset, record.length));
        EXPECT_EQ(games, c.games) << c.name;
    }
}

TEST(ScanBehaviour, EachFileIsReadInItsOwnEncoding)
{
    TempFolder folder;
    // E9 and F3 do not form valid UTF-8, so the file is read as cp1252. The query is written in
    // UTF-8 and still matches, because values are decoded to UTF-8 before they are compared.
    const std::string latin = folder.write("latin.pgn", game("[White \"L\xE9k\xF3, P\xE9ter\"]\n[Event \"\x80 Cup\"]"));
    const std::string utf8 =
        folder.write("utf8.pgn", "\xEF\xBB\xBF" + game("[White \"L\xC3\xA9k\xC3\xB3, P\xC3\xA9ter\"]"));

    const Collected fromLatin = collect(latin, playerQuery("L\xC3\xA9k\xC3\xB3", false));
    EXPECT_EQ(fromLatin.result.encoding, Encoding::Cp1252);
    ASSERT_EQ(fromLatin.games.size(), 1u);
    EXPECT_EQ(fromLatin.games[0].white, "L\xC3\xA9k\xC3\xB3, P\xC3\xA9ter");
    EXPECT_EQ(fromLatin.games[0].event, "\xE2\x82\xAC Cup");  // cp1252's euro sign

    // With ignoreCase set, "leko" is expected to find "Lékó"; with case kept, it is expected to
    // find nothing.
    const Collected fromUtf8 = collect(utf8, playerQuery("leko", true));
    EXPECT_EQ(fromUtf8.result.encoding, Encoding::Utf8);
    ASSERT_EQ(fromUtf8.games.size(), 1u);
    EXPECT_EQ(fromUtf8.games[0].offset, 3u);  // after the byte-order mark
    EXPECT_EQ(collect(latin, playerQuery("LEKO", true)).games.size(), 1u);
    EXPECT_EQ(collect(utf8, playerQuery("leko", false)).games.size(), 0u);
}

TEST(ScanBehaviour, RangesOfYearAndElo)
{
    TempFolder folder;
    // Years 1995, 2005, none, 1950 and none (0000 is not a year). Ratings (2700,2500),
    // (2650,2640), (2800,none), none and none, since 0 is outside 1 to 3999.
    const std::string path =
        folder.write("elo.pgn", game("[Date \"1995.05.01\"]\n[WhiteElo \"2700\"]\n[BlackElo \"2500\"]") +
                                    game("[Date \"2005.??.??\"]\n[WhiteElo \"2650\"]\n[BlackElo \"2640\"]") +
                                    game("[Date \"????.??.??\"]\n[WhiteElo \"2800\"]") + game("[Date \"1950\"]") +
                                    // what some files write for "not known"
                                    game("[Date \"0000.00.00\"]\n[WhiteElo \"0\"]\n[BlackElo \"0\"]"));
    const auto count = [&](pgn_scan::RangeOf of, const char* text) {
        Query q;
        q.ranges.push_back({of, *pgn_scan::parseRange(text)});
        return collect(path, q).games.size();
    };
    using pgn_scan::RangeOf;
    // 1990-1999 finds only 1995, -2000 finds 1995 and 1950, and 2005 finds one game.
    EXPECT_EQ(count(RangeOf::Year, "1990-1999"), 1u);
    EXPECT_EQ(count(RangeOf::Year, "-2000"), 2u);
    EXPECT_EQ(count(RangeOf::Year, "2005"), 1u);
    // Both 2600-: only (2650,2640). Either: the first three games. Average: 2600 and 2645, since
    // the third game has no Black rating. White 2750-: 2800. Black -2600: 2500.
    EXPECT_EQ(count(RangeOf::BothElo, "2600-"), 1u);
    EXPECT_EQ(count(RangeOf::EitherElo, "2600-"), 3u);
    EXPECT_EQ(count(RangeOf::AverageElo, "2600-"), 2u);
    EXPECT_EQ(count(RangeOf::WhiteElo, "2750-"), 1u);
    EXPECT_EQ(count(RangeOf::BlackElo, "-2600"), 1u);
}

TEST(ScanBehaviour, ProgressCancelAndCount)
{
    TempFolder folder;
    std::string bytes;
    for (int i = 0; bytes.size() < (9u << 20); ++i)  // several blocks
        bytes += game("[Event \"E" + std::to_string(i) + "\"]\n[White \"W\"]");
    const std::string path = folder.write("big.pgn", bytes);

    std::vector<std::uint64_t> done;
    pgn_scan::ScanOptions options;
    // Every progress call must report the file's full size as the total.
    options.progress = [&](std::uint64_t d, std::uint64_t total) {
        EXPECT_EQ(total, bytes.size());
        done.push_back(d);
    };
    std::uint64_t reported = 0;
    const auto counted = pgn_scan::scanFile(
        path, {}, [&](const pgn_scan::GameRecord&) { ++reported; }, options);
    // With no query every game matches, so games seen equals matches.
    EXPECT_EQ(reported, counted.matches);
    EXPECT_EQ(counted.gamesSeen, counted.matches);
    ASSERT_GE(done.size(), 2u);
    // At most one call per block read, plus two.
    EXPECT_LE(done.size(), bytes.size() / pgn_scan::BlockReader::kReadBytes + 2);  // per block, not per game
    EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
    EXPECT_EQ(done.back(), bytes.size());

    // With countOnly the matches are still counted, but the callback is never called.
    options.countOnly = true;
    reported = 0;
    EXPECT_EQ(pgn_scan::scanFile(
                  path, {}, [&](const pgn_scan::GameRecord&) { ++reported; }, options)
                  .matches,
              counted.matches);
    EXPECT_EQ(reported, 0u);

    // Cancelled from the callback: nothing is reported after it.
    std::atomic<bool> cancel{false};
    pgn_scan::ScanOptions stop;
    stop.cancel = &cancel;
    reported = 0;
    const auto stopped = pgn_scan::scanFile(
        path, {},
        [&](const pgn_scan::GameRecord&) {
            // Exactly 10 reports afterwards means the scan checks the flag before each report.
            if (++reported == 10)
                cancel = true;
        },
        stop);
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_EQ(reported, 10u);

    // Cancelled from elsewhere (here the progress call) within a block.
    cancel = false;
    // Cancel is set at the first progress call, and fewer games than the full count must be seen,
    // so the flag is checked within a block.
    stop.progress = [&](std::uint64_t, std::uint64_t) { cancel = true; };
    const auto early = pgn_scan::scanFile(path, {}, {}, stop);
    EXPECT_TRUE(early.cancelled);
    EXPECT_LT(early.gamesSeen, counted.gamesSeen);
}

TEST(ScanBehaviour, FilesThatAreHardlyPgn)
{
    TempFolder folder;
    struct Case {
        std::string bytes;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> games;  // offset, length
    };
    const std::string one = game("[Event \"A\"]");
    // "no tags at all\n1. e4 e5\n" is 24 bytes, one game with no tags. The 12 junk bytes are a
    // game of their own. An open comment at the end ends game B at the file's end, 26 bytes. In
    // the open-comment case the Site line stays in game A (12+13+20 = 45), while the Event line
    // starts B. With CR LF, A is 13+2+7 = 22 bytes.
    const std::vector<Case> cases = {
        {"", {}},
        {"no tags at all\n1. e4 e5\n", {{0, 24}}},  // a game without tags
        {"junk before\n" + one, {{0, 12}, {12, one.size()}}},
        {one + "[Event \"B\"]\n1. e4 {cut off", {{0, one.size()}, {one.size(), 26}}},
        {one + "[Event \"B\"", {{0, one.size() + 10}}},           // a cut tag line is move text
        {"[Event \"A\"]\n[Event \"B\"]\n", {{0, 12}, {12, 12}}},  // a repeated tag, no moves
        {"[Event \"A\"]\n1. e4 { open\n[Site \"in comment\"]\n[Event \"B\"]\n", {{0, 45}, {45, 12}}},
        {"[Event \"A\"]\r\n\r\n1. e4\r\n[Event \"B\"]", {{0, 22}, {22, 11}}},
    };
    for (const Case& c : cases) {
        const Collected scanned = collect(folder.write("case.pgn", c.bytes));
        // No case counts as an error, the empty file included.
        EXPECT_EQ(scanned.result.error, "");
        std::vector<std::pair<std::uint64_t, std::uint64_t>> got;
        for (const auto& g : scanned.games)
            got.emplace_back(g.offset, g.length);
        EXPECT_EQ(got, c.games) << c.bytes;
    }
}

}  // namespace
