#pragma once
// What a scan looks for: conditions that must all hold. An empty query
// matches every game. A game without the tag a condition reads fails it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pgn_scan {

enum class Match { Prefix, Exact, Contains };

// A tag's value compared with a text. With several tags (a player: White and
// Black) the condition holds when any of them matches. In the text, `?`
// stands for any one letter and `*` for any run of letters.
struct TextCondition {
    std::vector<std::string> tags;  // tag names, compared exactly (PGN names are case-sensitive)
    std::string text;               // UTF-8
    Match match = Match::Prefix;
    bool ignoreCase = false;  // also folds accents: "leko" finds "Lékó"
    // The value is also read as a player's name however it is written
    // (pgn_text/PlayerName.h): "Kasparov" finds "Garry Kasparov" too. Letter
    // case and accents are then set aside, as with ignoreCase.
    bool playerNames = false;
};

// Inclusive bounds; an absent bound is open.
struct NumberRange {
    std::optional<long> low, high;
    bool contains(long value) const { return (!low || value >= *low) && (!high || value <= *high); }
};

// Years and ratings read as lib/pgn_text/TagValues.h reads them; a value that
// does not read fails the condition.
enum class RangeOf {
    Year,  // of Date
    WhiteElo,
    BlackElo,
    BothElo,    // WhiteElo and BlackElo both in the range
    EitherElo,  // at least one of them in the range
    AverageElo  // both read, their mean in the range
};

struct RangeCondition {
    RangeOf of = RangeOf::Year;
    NumberRange range;
};

struct Query {
    std::vector<TextCondition> texts;
    std::vector<RangeCondition> ranges;
    bool empty() const { return texts.empty() && ranges.empty(); }
};

TextCondition tagCondition(std::string tag, std::string text, Match match = Match::Prefix, bool ignoreCase = false);
// White or Black.
TextCondition playerCondition(std::string text, Match match = Match::Prefix, bool ignoreCase = false);

// Reads a range as a user types it: "1990-1999", "2010-", "-1950", "2001"
// (that one number alone); blanks around the numbers are allowed. Nothing on
// text that is not a range, or whose low bound exceeds its high one.
std::optional<NumberRange> parseRange(std::string_view text);

}  // namespace pgn_scan
