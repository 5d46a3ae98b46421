// A game's tags as edited: the Date and Result a game may hold, the roster
// always whole, the other tags named as PGN names them, and what is written
// read back the same.
#include "programs/explorer/logic/TagCheck.h"

#include "lib/chess/GameReader.h"
#include "lib/chess/GameWriter.h"

#include <gtest/gtest.h>

// A date is taken with any of year, month or day given as all '?', but a known day needs a known
// month, a year is never partly '?' or "0000", and February 29 is taken in 2000 or an unknown year
// yet refused in 1900.
TEST(TagCheck, DatesAreYearMonthDayWithQuestionMarksForWhatIsNotKnown)
{
    struct Case {
        const char* date;
        const char* why;  // within the reason; empty: taken
    };
    const Case cases[] = {
        {"1983.05.12", ""},
        {"????.??.??", ""},
        {"1983.??.??", ""},
        {"1983.05.??", ""},
        {"????.05.12", ""},
        {"????.02.29", ""},  // a leap year may be meant
        {"2000.02.29", ""},
        {"1900.02.29", "not a day of month 02 in 1900"},
        {"1983.04.31", "not a day of month 04"},
        {"1983.13.01", "month \"13\" is not 01 to 12"},
        {"1983.00.??", "month \"00\""},
        {"1983.??.12", "a day but no month"},
        {"0000.??.??", "year \"0000\""},
        {"19??.??.??", "year \"19??\""},
        {"1983.5.12", "not written YYYY.MM.DD"},
        {"1983-05-12", "not written YYYY.MM.DD"},
        {"1983", "not written YYYY.MM.DD"},
        {"1983.05.1?", "day \"1?\""},
        {"", "not written YYYY.MM.DD"},
    };
    for (const Case& c : cases) {
        // whyBadDate gives no value for a taken date; value_or("") turns that into an empty
        // string, so a case with an empty `why` passes only when no reason comes back.
        const std::string why = whyBadDate(c.date).value_or("");
        if (*c.why == '\0')
            EXPECT_EQ(why, "") << c.date;
        else
            EXPECT_NE(why.find(c.why), std::string::npos) << c.date << ": " << why;
    }
    // Only these four results are taken; the next loop checks that a half result, a trailing
    // blank, the ½ sign and words each give a reason.
    for (const char* result : {"1-0", "0-1", "1/2-1/2", "*"})
        EXPECT_EQ(whyBadResult(result), std::nullopt) << result;
    for (const char* result : {"", "1/2", "½-½", "1-0 ", "draw"})
        EXPECT_TRUE(whyBadResult(result)) << result;
}

TEST(TagCheck, EditedTagsAreWrittenAndReadBackAsEdited)
{
    // Tags out of order, a roster tag twice, a start set up, no Site and no Result tag.
    chess::Game game = chess::readGame("[White \"Short\"]\n[Annotator \"N\"]\n[Event \"Match\"]\n"
                                       "[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\"]\n[SetUp \"1\"]\n"
                                       "[Date \"1993.09.07\"]\n\n1. e4 Kd7 1-0\n");
    ASSERT_FALSE(game.error);
    game.tags.emplace_back("White", "Repeat");  // a repeat, which the writer drops
    // tagSheetOf fills the roster with "?" for Site, Round and Black, keeps the first White
    // ("Short", not the repeat), takes "1-0" from the game's result though no Result tag was read,
    // and puts FEN and SetUp in `start`, leaving Annotator as the only other tag.
    TagSheet sheet = tagSheetOf(game);
    const std::array<std::string, 7> roster = {"Match", "?", "1993.09.07", "?", "Short", "?", "1-0"};
    EXPECT_EQ(sheet.roster, roster);
    EXPECT_EQ(sheet.others, (Tags{{"Annotator", "N"}}));
    EXPECT_EQ(sheet.start.size(), 2u);

    // Three edits that are still taken: surrounding blanks trimmed from a value, an empty value
    // written as "?", and a leading blank in a tag name dropped, as `written` below shows.
    sheet.roster[1] = "  London ";
    sheet.roster[3] = "";  // blank: not known
    sheet.roster[6] = "1/2-1/2";
    sheet.others = {{"Annotator", "N"}, {" WhiteElo", "2655"}};
    std::string why;
    const std::optional<Tags> tags = tagsOfSheet(sheet, &why);
    ASSERT_TRUE(tags) << why;
    chess::Game edited = game;
    edited.tags = *tags;
    // The game holds its result apart from its tags, so it is set from the edited Result tag
    // before writing.
    edited.result = edited.tag("Result");
    const chess::Game back = chess::readGame(chess::writeGame(edited));
    ASSERT_FALSE(back.error);
    // After the write and read back: the roster in its order, then the start tags, then the others
    // in the sheet's order, with the repeat gone.
    const Tags written = {
        {"Event", "Match"}, {"Site", "London"}, {"Date", "1993.09.07"}, {"Round", "?"},
        {"White", "Short"}, {"Black", "?"},     {"Result", "1/2-1/2"},  {"FEN", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1"},
        {"SetUp", "1"},     {"Annotator", "N"}, {"WhiteElo", "2655"}};
    EXPECT_EQ(back.tags, written);
    EXPECT_EQ(back.result, "1/2-1/2");
    // The set-up start must come back too, so FEN and SetUp still reach the reader.
    EXPECT_EQ(back.start(), game.start());
}

TEST(TagCheck, RefusesTagsPgnCannotHoldNamingThem)
{
    struct Case {
        Tags others;
        const char* why;
    };
    const Case cases[] = {
        {{{"", "x"}}, "a tag has no name"},
        {{{"Opening Name", "x"}}, "\"Opening Name\" holds ' '"},
        {{{"Opening\"", "x"}}, "holds '\"'"},
        {{{"Date", "1990.??.??"}}, "Date is one of the seven tags above"},
        {{{"FEN", "8/8/8/8/8/8/8/8 w - - 0 1"}}, "FEN sets up the game's start"},
        {{{"ECO", "B90"}, {"ECO", "B91"}}, "two tags are named ECO"},
        {{{"Annotator", "line\nbreak"}}, "the value of Annotator holds a control character"},
    };
    for (const Case& c : cases) {
        TagSheet sheet;
        // A roster that is taken on its own, so each refusal below comes from the other tags
        // alone.
        sheet.roster = {"E", "S", "????.??.??", "1", "W", "B", "*"};
        sheet.others = c.others;
        std::string why;
        EXPECT_FALSE(tagsOfSheet(sheet, &why)) << c.why;
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
    // A roster value is held to its own rule, with the same reason as alone.
    TagSheet sheet;
    sheet.roster = {"E", "S", "1983.13.01", "1", "W", "B", "*"};
    std::string why;
    EXPECT_FALSE(tagsOfSheet(sheet, &why));
    // The reason is exactly the one whyBadDate gives, with nothing added by the sheet.
    EXPECT_EQ(why, *whyBadDate("1983.13.01"));
    // The date is made good so that only the result is left to refuse.
    sheet.roster[kDateTag] = "1983.12.01";
    sheet.roster[kResultTag] = "2-0";
    EXPECT_FALSE(tagsOfSheet(sheet, &why));
    EXPECT_EQ(why, *whyBadResult("2-0"));
}
