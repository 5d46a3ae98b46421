// Year and rating ranges as a user types them, and the numbers read from values.

#include "lib/pgn_scan/Query.h"
#include "lib/pgn_scan/QueryMatcher.h"

#include <gtest/gtest.h>

namespace {

TEST(QueryValues, RangesAsTyped)
{
    const auto show = [](const std::optional<pgn_scan::NumberRange>& r) -> std::string {
        if (!r)
            return "none";
        return (r->low ? std::to_string(*r->low) : "") + ".." + (r->high ? std::to_string(*r->high) : "");
    };
    const std::pair<const char*, const char*> cases[] = {{"1990-1999", "1990..1999"},
                                                         {"2010-", "2010.."},
                                                         {"-1950", "..1950"},
                                                         {"2001", "2001..2001"},
                                                         {" 1990 - 1999 ", "1990..1999"},
                                                         {"1999-1990", "none"},
                                                         {"-", "none"},
                                                         {"", "none"},
                                                         {"19x0", "none"},
                                                         {"1990-1999-2000", "none"},
                                                         {"+1990", "none"}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(show(pgn_scan::parseRange(text)), expected) << text;
}

TEST(QueryValues, YearsAndElosOfValues)
{
    EXPECT_EQ(pgn_scan::yearOf("1990.03.??"), 1990);
    EXPECT_EQ(pgn_scan::yearOf("1990"), 1990);
    EXPECT_EQ(pgn_scan::yearOf("????.??.??"), std::nullopt);
    EXPECT_EQ(pgn_scan::yearOf("19901.01.01"), std::nullopt);
    EXPECT_EQ(pgn_scan::yearOf("199"), std::nullopt);
    EXPECT_EQ(pgn_scan::eloOf("2700"), 2700);
    EXPECT_EQ(pgn_scan::eloOf(" 2700 "), 2700);
    EXPECT_EQ(pgn_scan::eloOf("-"), std::nullopt);
    EXPECT_EQ(pgn_scan::eloOf(""), std::nullopt);
    EXPECT_EQ(pgn_scan::eloOf("2700?"), std::nullopt);
}

}  // namespace
