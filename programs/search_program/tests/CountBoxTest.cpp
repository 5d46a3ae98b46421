/*
 * Tests how the count box is read and written, and how a game's raw text is cut and cleaned before
 * it is shown.
 */
#include "programs/search_program/CountBox.h"
#include "programs/search_program/GameTextView.h"

#include <gtest/gtest.h>

TEST(CountBox, ReadsTheLongestLeadingNumberIgnoringBlanks)
{
    // Blanks anywhere are dropped before reading, so " 1 2 " reads 12; text with no leading number
    // reads 0, and "1e-999" underflows to 0, all as values rather than failures.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"5", 5},   {" 5", 5}, {"2x", 2},    {"", 0},   {"abc", 0},  {"3.7", 3.7}, {" 1 2 ", 12}, {"\t7", 7},
        {"-3", -3}, {"+4", 4}, {"1e2", 100}, {"1e", 1}, {".5", 0.5}, {"-", 0},     {"1e-999", 0},
    };
    for (const auto& c : cases) {
        const auto v = readCountBox(QString::fromUtf8(c.text));
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
    }
}

// Only a value beyond the double range fails: "1e999", or 400 nines.
TEST(CountBox, ANumberTooLargeFailsToRead)
{
    EXPECT_FALSE(readCountBox(QStringLiteral("1e999")).has_value());
    EXPECT_FALSE(readCountBox(QString(400, u'9')).has_value());
}

TEST(CountBox, WritesABlankBeforeNumbersFromZeroOn)
{
    EXPECT_EQ(formatCount(5), QStringLiteral(" 5"));
    EXPECT_EQ(formatCount(0), QStringLiteral(" 0"));
    EXPECT_EQ(formatCount(-2), QStringLiteral("-2"));
}

TEST(GameTextView, CutsAtTheNextGameRepairsLineEndsAndTrimsTheEnd)
{
    // The cut falls at the next "[Event" line; each bare LF except a leading one gains a CR, and
    // line ends, not spaces, are dropped from the end.
    const struct {
        const char* raw;
        const char* shown;
    } cases[] = {
        {"[Event \"A\"]\n[Site \"x\"]\n\n1.e4 1-0\n\n[Event \"B\"]\n", "[Event \"A\"]\r\n[Site \"x\"]\r\n\r\n1.e4 1-0"},
        {"[Event \"A\"]\r\n\r\n1.e4 1-0\r\n\r\n[Event \"B\"]", "[Event \"A\"]\r\n\r\n1.e4 1-0"},
        {"\nX\r\r", "\nX"},                                  // a first LF gets no CR; lone CRs at the end go
        {"a\rb", "a\rb"},                                    // a CR alone stays alone
        {"[Event \"A\"] 1.e4   ", "[Event \"A\"] 1.e4   "},  // the last game: nothing to cut
        {"\r\n\r\n", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(prepareGameText(QString::fromUtf8(c.raw)), QString::fromUtf8(c.shown)) << c.raw;
}
