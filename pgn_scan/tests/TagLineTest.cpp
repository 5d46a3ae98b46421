// Header lines read as tarnel-book reads them, and values as a user types them.

#include "Query.h"
#include "QueryMatcher.h"
#include "TagLine.h"
#include "TagLineParser.h"
#include "TextFold.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Our tags with their values unescaped; nothing for a line that is not tags.
std::vector<std::string> ours(const std::string& line)
{
    // Both helpers unescape with the same unescapeValue, so the comparison checks only how a line
    // is split into tags.
    std::vector<pgnscan::TagSpan> tags;
    if (!pgnscan::parseTagLine(line, tags))
        return {"(not a tag line)"};
    std::vector<std::string> out;
    for (const auto& t : tags) {
        std::string value;
        pgnscan::unescapeValue(t.value, value);
        out.push_back(std::string(t.name) + "=" + value);
    }
    return out;
}

std::vector<std::string> tarnelBook(const std::string& line)
{
    std::vector<book::TagView> tags;
    std::string scratch;
    if (!book::parseTagLine(line, tags, scratch))
        return {"(not a tag line)"};
    std::vector<std::string> out;
    for (const auto& t : tags) {
        std::string value;
        pgnscan::unescapeValue(t.value, value);
        out.push_back(std::string(t.name) + "=" + value);
    }
    return out;
}

TEST(TagLine, SameTagsAsTarnelBook)
{
    // The lines cover blanks inside and around the brackets, empty values, escaped and stray
    // quotes, trailing backslashes, several pairs on a line, junk after a pair, unclosed brackets,
    // names with odd characters, a CR left at the end and an extra closing bracket.
    const std::vector<std::string> lines = {
        "[Event \"Open\"]", "  [Event \"Open\"]  ", "[ Event  \"Open\" ]", "[Event \"\"]", "[Event \"]",
        "[Event \"The \\\"Big\\\" Open\"]", "[Event \"The \"Big\" Open\"]", "[Event \"a\\\\\"]",
        "[Event \"a\\\\\" ]", "[Event \"trailing backslash\\\"]", "[White \"a\"][Black \"b\"]",
        "[White \"a\"] [Black \"b\"] ", "[White \"a\"] junk", "[White \"a\"", "[White a]", "[%clk 0:01:00]",
        "[White\"a\"]", "[Wh!te \"a\"]", "[FEN \"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\"]",
        "[White \"a\"]\r", "[Event \" spaced \"Big\" \"]", "[", "", "[Event \"x\"]]", "[Event \"\\n\"]"};
    for (const std::string& line : lines)
        EXPECT_EQ(ours(line), tarnelBook(line)) << line;

    // A fixed seed keeps the random lines the same on every run. The alphabet holds brackets,
    // quotes, backslashes, blanks and name letters, so short lines hit the parser's edge cases
    // often.
    std::mt19937 random(99);
    const std::string alphabet = "[]\" \\\tEvWh_1";
    for (int i = 0; i < 20000; ++i) {
        std::string line = "[";
        const int length = static_cast<int>(random() % 24);
        for (int k = 0; k < length; ++k)
            line += alphabet[random() % alphabet.size()];
        EXPECT_EQ(ours(line), tarnelBook(line)) << line;
        // The loop stops at the first failure so that a broken parser does not report thousands of
        // failed lines.
        if (HasFailure())
            break;
    }
}

TEST(TagLine, FoldedForQueriesThatIgnoreCase)
{
    // Folding lowercases and strips accents, including combining accents. Ligatures expand, so "ß"
    // becomes "ss" and "Æ" becomes "ae". Cyrillic is lowercased, and Ё becomes е. A byte that is
    // not valid UTF-8 passes through unchanged.
    const std::pair<std::string, std::string> cases[] = {
        {"L\xC3\xA9k\xC3\xB3", "leko"},                 // Lékó
        {"LEKO", "leko"},
        {"\xC5\x81UKASZ", "lukasz"},                   // Łukasz
        {"Stra\xC3\x9F" "e", "strasse"},               // Straße
        {"\xC3\x86sop \xC5\x92uvre", "aesop oeuvre"},  // Æsop Œuvre
        {"Le\xCC\x81ko\xCC\x81", "leko"},               // combining accents
        {"\xD0\x9A\xD0\x90\xD0\xA0\xD0\x9F\xD0\x9E\xD0\x92", "\xD0\xBA\xD0\xB0\xD1\x80\xD0\xBF\xD0\xBE\xD0\xB2"},
        {"\xD0\x81", "\xD0\xB5"},                       // Ё as е
        {"bad \xFF byte", "bad \xFF byte"},
    };
    for (const auto& [text, folded] : cases) {
        std::string out;
        pgnscan::foldText(text, out);
        EXPECT_EQ(out, folded) << text;
    }
}

TEST(TagLine, RangesAsTyped)
{
    const auto show = [](const std::optional<pgnscan::NumberRange>& r) -> std::string {
        if (!r)
            return "none";
        return (r->low ? std::to_string(*r->low) : "") + ".." + (r->high ? std::to_string(*r->high) : "");
    };
    // A lone number is both ends, and either end may be left open. Blanks around the numbers are
    // ignored. A reversed range, a sign, a bare dash, an empty text, a non-digit and a third part
    // all give no range.
    const std::pair<const char*, const char*> cases[] = {
        {"1990-1999", "1990..1999"}, {"2010-", "2010.."}, {"-1950", "..1950"}, {"2001", "2001..2001"},
        {" 1990 - 1999 ", "1990..1999"}, {"1999-1990", "none"}, {"-", "none"}, {"", "none"},
        {"19x0", "none"}, {"1990-1999-2000", "none"}, {"+1990", "none"}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(show(pgnscan::parseRange(text)), expected) << text;
}

TEST(TagLine, YearsAndElosOfValues)
{
    // yearOf needs four leading digits with no digit after them. "19901.01.01" has five digits and
    // "199" only three, so both give nothing.
    EXPECT_EQ(pgnscan::yearOf("1990.03.??"), 1990);
    EXPECT_EQ(pgnscan::yearOf("1990"), 1990);
    EXPECT_EQ(pgnscan::yearOf("????.??.??"), std::nullopt);
    EXPECT_EQ(pgnscan::yearOf("19901.01.01"), std::nullopt);
    EXPECT_EQ(pgnscan::yearOf("199"), std::nullopt);
    // eloOf accepts blanks around the digits, but a trailing '?' or a lone '-' gives nothing.
    EXPECT_EQ(pgnscan::eloOf("2700"), 2700);
    EXPECT_EQ(pgnscan::eloOf(" 2700 "), 2700);
    EXPECT_EQ(pgnscan::eloOf("-"), std::nullopt);
    EXPECT_EQ(pgnscan::eloOf(""), std::nullopt);
    EXPECT_EQ(pgnscan::eloOf("2700?"), std::nullopt);
}

}  // namespace
