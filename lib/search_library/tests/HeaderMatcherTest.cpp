/*
 * Checks testHeader against a table of headers and criteria, each with its expected outcome and,
 * for a missing tag, its code. It also tests a start at a second game in the same chunk, and how
 * Criterion::fromCall cuts its input. Many cases place tags at exact distances to probe the
 * 60-byte window.
 */
#include "lib/search_library/HeaderMatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Outcome = HeaderTest::Outcome;

// The eight tags with CR LF, values as given.
std::string header(const std::string& site = "Oslo", const std::string& date = "1990.05.12",
                   const std::string& white = "Kasparov", const std::string& black = "Anand",
                   const std::string& event = "Open")
{
    // Event comes first, so Site's bracket lies at 12 plus the event's length: 47 bytes put it at
    // 59, inside the window from position 0, and 48 put it at 60, just outside.
    return "[Event \"" + event + "\"]\r\n[Site \"" + site + "\"]\r\n[Date \"" + date +
           "\"]\r\n[Round \"1\"]\r\n[White \"" + white + "\"]\r\n[Black \"" + black +
           "\"]\r\n[Result \"1-0\"]\r\n[ECO \"B90\"]\r\n\r\n1. e4 1-0\r\n";
}

struct Case {
    const char* name;
    std::string chunk;
    int step;  // criterion set on, -1 for none
    std::string criterion;
    Outcome outcome;
    int code = 0;
    // Setting dataLength ends the data inside the header, as the ECO cases do.
    std::size_t dataLength = std::string::npos;  // default: the whole chunk
};

Criteria criteriaFor(int step, const std::string& text)
{
    // Only the criterion at `step` is switched on; the all-off case relies on the
    // value-initialized ones testing nothing.
    Criteria criteria{};
    if (step >= 0)
        criteria[step] = Criterion::fromCall(text.data(), static_cast<std::int32_t>(text.size()), 1);
    return criteria;
}

// The search for ECO runs only after the criteria before it pass, so a failing White criterion
// yields NoMatch and a matching one yields -218.
const std::string noEco = "[Event \"E\"]\r\n[Site \"S\"]\r\n[Date \"2000\"]\r\n[Round \"1\"]\r\n"
                          "[White \"Kasparov\"]\r\n[Black \"B\"]\r\n[Result \"1-0\"]\r\n\r\n1. e4 1-0\r\n";
// Round before Date; Date still within 60 bytes of the Site value.
const std::string roundFirstNear = "[Event \"E\"]\r\n[Site \"S\"]\r\n[Round \"1\"]\r\n[Date \"2000\"]\r\n"
                                   "[White \"W\"]\r\n[Black \"B\"]\r\n[Result \"1-0\"]\r\n[ECO \"A00\"]\r\n";
// Date follows Round and a 40-byte Annotator value, so its bracket sits 74 bytes after the Site
// value starts, past the window. In the near variant it sits at 18; Date is found, and Round,
// already behind the search point, goes missing.
const std::string roundFirstFar =
    "[Event \"E\"]\r\n[Site \"S\"]\r\n[Round \"1\"]\r\n[Annotator \"" + std::string(40, 'a') +
    "\"]\r\n"
    "[Date \"2000\"]\r\n[White \"W\"]\r\n[Black \"B\"]\r\n[Result \"1-0\"]\r\n[ECO \"A00\"]\r\n";

std::vector<Case> cases()
{
    const std::string full = header();
    // A matching criterion moves the search point to its end: 19 's' leave Date 45 bytes on
    // instead of 64. A criterion ending in '[' consumes Black's bracket, so the search for Black
    // starts at the next bracket and finds no Black tag.
    return {
        {"all criteria off", full, -1, "", Outcome::Match},
        {"single ? matches an empty value", header(""), 0, "?", Outcome::Match},
        {"year is a prefix of the date", full, 1, "1990", Outcome::Match},
        {"year against an unknown month and day", header("Oslo", "1990.??.??"), 1, "1990", Outcome::Match},
        {"shorter year prefix", header("Oslo", "1990.??.??"), 1, "199", Outcome::Match},
        {"other year", full, 1, "1991", Outcome::NoMatch},
        {"? as one byte of the year", header("Oslo", "1950.01.01"), 1, "19?0", Outcome::Match},
        {"case differs", full, 3, "kasparov", Outcome::NoMatch},
        {"case as in the value", full, 3, "Kasp", Outcome::Match},
        {"closing quote: whole value", full, 4, "Anand\"", Outcome::Match},
        {"closing quote with ?", full, 4, "An?nd\"", Outcome::Match},
        {"closing quote: longer value", header("Oslo", "1990.05.12", "Kasparov", "Anand, V"), 4, "Anand\"",
         Outcome::NoMatch},
        {"empty criterion that is on", full, 3, "", Outcome::Match},
        {"criterion running to the next tag's bracket", full, 3, "Kasparov\"]\r\n", Outcome::Match},
        {"criterion running past the next tag's bracket", full, 3, "Kasparov\"]\r\n[", Outcome::TagMissing, -216},
        {"Site bracket 59 bytes after the game", header("Oslo", "1990", "W", "B", std::string(47, 'e')), -1, "",
         Outcome::Match},
        {"Site bracket 60 bytes after the game", header("Oslo", "1990", "W", "B", std::string(48, 'e')), -1, "",
         Outcome::TagMissing, -212},
        {"Date 64 bytes after the Site value", header(std::string(60, 's')), -1, "", Outcome::TagMissing, -213},
        {"a matching Site criterion moves the window", header(std::string(60, 's')), 0, std::string(19, 's'),
         Outcome::Match},
        {"tags on one line",
         "[Event \"E\"] [Site \"S\"] [Date \"D\"] [Round \"R\"] [White \"W\"] [Black \"B\"] [Result \"*\"] [ECO \"A\"]",
         3, "W\"", Outcome::Match},
        {"no ECO, White fails first", noEco, 3, "Karpov", Outcome::NoMatch},
        {"no ECO, every criterion on matches", noEco, 3, "Kasparov", Outcome::TagMissing, -218},
        {"Round before Date, Date inside its window", roundFirstNear, -1, "", Outcome::TagMissing, -214},
        {"Round before Date, Date outside its window", roundFirstFar, -1, "", Outcome::TagMissing, -213},
        {"ECO pattern cut by the end of the data", full, -1, "", Outcome::TagMissing, -218, full.find("[ECO") + 5},
        {"ECO value empty at the end of the data, off", full, -1, "", Outcome::Match, 0, full.find("[ECO") + 6},
        {"? does not accept the end of the data", full, 6, "?", Outcome::NoMatch, 0, full.find("[ECO") + 6},
        {"? accepts a NUL byte", header(std::string("\0x", 2)), 0, "??", Outcome::Match},
        {"a NUL byte in the value differs from a letter", header(std::string("\0x", 2)), 0, "a", Outcome::NoMatch},
    };
}

TEST(HeaderMatcher, TableOfCases)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // The ECO cases end the data at find("[ECO") + 5, cutting the 6-byte pattern, or at + 6,
        // leaving an empty value where '?' has no byte to accept.
        const std::size_t length = c.dataLength == std::string::npos ? c.chunk.size() : c.dataLength;
        const HeaderTest test = testHeader(c.chunk.data(), length, 0, criteriaFor(c.step, c.criterion));
        EXPECT_EQ(test.outcome, c.outcome);
        if (c.outcome == Outcome::TagMissing) {
            EXPECT_EQ(test.missingCode, c.code);
        }
    }
}

TEST(HeaderMatcher, TestsTheGameAtItsOwnPosition)
{
    const std::string chunk = header("Oslo", "1990", "First") + header("Oslo", "1990", "Second");
    // Searching from 1 skips the first Event bracket; starting there, the White tag found is the
    // second game's, so only "Second" matches.
    const std::size_t second = chunk.find("[Event", 1);
    EXPECT_EQ(testHeader(chunk.data(), chunk.size(), second, criteriaFor(3, "Second")).outcome, Outcome::Match);
    EXPECT_EQ(testHeader(chunk.data(), chunk.size(), second, criteriaFor(3, "First")).outcome, Outcome::NoMatch);
}

TEST(Criterion, CutsToNineteenBytesAndEndsAtTheFirstNul)
{
    const std::string longText(25, 'a');
    const Criterion cut = Criterion::fromCall(longText.data(), 25, 1);
    EXPECT_EQ(cut.length, 19u);
    EXPECT_EQ(std::string(cut.text), std::string(19, 'a'));

    // Beyond the 19-byte cut, a NUL ends the text early, a length of 0 or below or a null text
    // gives length 0, and a flag of 7 counts as on just like 1.
    const Criterion withNul = Criterion::fromCall("Kas\0xyz", 7, 1);
    EXPECT_EQ(withNul.length, 3u);

    for (std::int32_t length : {0, -5}) {
        const Criterion empty = Criterion::fromCall("abc", length, 7);
        EXPECT_EQ(empty.length, 0u);
        EXPECT_TRUE(empty.on);
    }
    EXPECT_EQ(Criterion::fromCall(nullptr, 10, 1).length, 0u);
    EXPECT_FALSE(Criterion::fromCall("abc", 3, 0).on);
}

}  // namespace
