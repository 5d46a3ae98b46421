#pragma once
// The numbers and results that a game's tags hold, read one way for every
// program: the search, the players table and card, the opening tree, the
// list and the date shown all go through these. A value that does not read
// is absent, never a number made up from part of it.

#include <optional>
#include <string_view>

namespace pgn_text {

// A Date value, PGN's "YYYY.MM.DD" with "??" for what is not known.
// The year is the first four characters when they are digits and no digit
// follows them ("1983.??.??", "1983", "1983-05-12" are 1983; "19??.??.??",
// " 1983", "19830101" and "0000.00.00" have none). The month and the day read
// only from the whole "YYYY.MM.DD" form: two digits each, a month 01-12, a day
// that month has (29 February only in a leap year or an unknown one), and no
// day without its month. Blanks are not set aside.
struct GameDate {
    std::optional<int> year, month, day;
};
GameDate readDate(std::string_view value);

// A WhiteElo or BlackElo value: digits only, blanks around them set aside,
// 1 to 3999 ("0" is how many files write "unrated"). "2400x", "-", "?" and
// "" have none.
std::optional<int> readElo(std::string_view value);

// A Result value: exactly "1-0", "0-1" or "1/2-1/2"; "*" and anything else
// is Unknown.
enum class GameResult { WhiteWins, Draw, BlackWins, Unknown };
GameResult readResult(std::string_view value);

}  // namespace pgn_text
