// Year and rating ranges as a user types them.

#include "lib/pgn_scan/Query.h"

#include <gtest/gtest.h>

namespace {

TEST(QueryValues, RangesAsTyped)
{
    // An open end prints as nothing, so "2010-" shows as "2010..", and no range at all shows as
    // "none".
    const auto show = [](const std::optional<pgn_scan::NumberRange>& r) -> std::string {
        if (!r)
            return "none";
        return (r->low ? std::to_string(*r->low) : "") + ".." + (r->high ? std::to_string(*r->high) : "");
    };
    // A single year becomes both ends, and spaces around the parts are allowed. Reversed ends, a
    // lone dash, an empty text, non-digits, three parts and a leading plus sign give no range.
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

}  // namespace
