// Dates, ratings and results read from tags as every program reads them: a
// value that does not read is absent, never a number made up from part of it.

#include "lib/pgn_text/TagValues.h"

#include <gtest/gtest.h>

namespace {

std::string shown(std::optional<int> part)
{
    return part ? std::to_string(*part) : "-";
}

TEST(TagValues, Dates)
{
    const std::pair<const char*, const char*> cases[] = {
        // value, year month day
        {"1983.05.12", "1983 5 12"},
        {"1983.05.??", "1983 5 -"},
        {"1983.??.??", "1983 - -"},
        {"1983", "1983 - -"},
        {"1983-05-12", "1983 - -"},  // the year as the search has always read it; the rest not PGN's form
        {"1983.5.12", "1983 - -"},
        {"1983.??.12", "1983 - -"},  // no day without its month
        {"1983.13.01", "1983 - -"},
        {"1983.00.10", "1983 - -"},
        {"1983.04.31", "1983 4 -"},
        {"1983.02.29", "1983 2 -"},
        {"1984.02.29", "1984 2 29"},
        {"1900.02.29", "1900 2 -"},
        {"2000.02.29", "2000 2 29"},
        {"????.02.29", "- 2 29"},
        {"1983.05.1x", "1983 5 -"},
        {"19??.??.??", "- - -"},
        {"????.??.??", "- - -"},
        {"0000.00.00", "- - -"},
        {"19830512", "- - -"},
        {" 1983.05.12", "- - -"},
        {"198", "- - -"},
        {"", "- - -"},
    };
    for (const auto& [value, expected] : cases) {
        const pgn_text::GameDate date = pgn_text::readDate(value);
        EXPECT_EQ(shown(date.year) + ' ' + shown(date.month) + ' ' + shown(date.day), expected) << value;
    }
}

TEST(TagValues, Elos)
{
    const std::pair<const char*, int> reading[] = {{"2400", 2400}, {" 2400\t", 2400}, {"1", 1}, {"3999", 3999}};
    for (const auto& [value, elo] : reading)
        EXPECT_EQ(pgn_text::readElo(value), elo) << '"' << value << '"';
    const char* notReading[] = {"0",     "4000",   "2400x", "x2400", "24 00", "+2400",
                                "-2400", "2400.5", "-",     "?",     "",      "99999999999999999999"};
    for (const char* value : notReading)
        EXPECT_EQ(pgn_text::readElo(value), std::nullopt) << '"' << value << '"';
}

TEST(TagValues, Results)
{
    using pgn_text::GameResult;
    const std::pair<const char*, GameResult> cases[] = {
        {"1-0", GameResult::WhiteWins}, {"0-1", GameResult::BlackWins},
        {"1/2-1/2", GameResult::Draw},  {"*", GameResult::Unknown},
        {"", GameResult::Unknown},      {"1-0 ", GameResult::Unknown},
        {"1/2", GameResult::Unknown},   {"\xC2\xBD-\xC2\xBD", GameResult::Unknown},
        {"0-0", GameResult::Unknown},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(pgn_text::readResult(value), expected) << value;
}

}  // namespace
