#pragma once

#include "lib/chess/Game.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A game's tags as the user edits them, and what an edit must hold to be
// written as PGN.

using Tags = std::vector<std::pair<std::string, std::string>>;

// The Seven Tag Roster, in the order PGN writes it.
constexpr std::array<const char*, 7> kRosterTags = {"Event", "Site", "Date", "Round", "White", "Black", "Result"};
constexpr std::size_t kDateTag = 2;
constexpr std::size_t kResultTag = 6;

// What each roster tag holds when not known, as PGN writes it.
constexpr std::array<const char*, 7> kRosterUnknown = {"?", "?", "????.??.??", "?", "?", "?", "*"};

// Why a value cannot be a Date, or nothing when it can: "YYYY.MM.DD" with
// "????", "??" for what is not known, the numbers as lib/pgn_text/TagValues
// reads them (a month 01-12, a day that month has, no day without its month).
std::optional<std::string> whyBadDate(std::string_view value);
// Why a value cannot be a Result: it is one of 1-0, 0-1, 1/2-1/2 and *.
std::optional<std::string> whyBadResult(std::string_view value);

// The tags laid out for editing: the roster's seven always, a value not
// known as PGN writes it; the other tags in order. The tags that set up the
// game's start (SetUp, FEN, Variant) are kept apart, unchanged: the moves
// stand on that start, which the board editor sets.
struct TagSheet {
    std::array<std::string, 7> roster;
    Tags others;
    Tags start;
};
TagSheet tagSheetOf(const chess::Game& game);

// The tags of an edited sheet, or nothing with `why` naming the tag at fault:
// the roster first, a blank value as PGN writes a value not known, then the
// start's tags and the others. Values lose the blanks around them. The
// game's result is the Result tag's: the caller sets chess::Game::result to it.
std::optional<Tags> tagsOfSheet(const TagSheet& sheet, std::string* why);
