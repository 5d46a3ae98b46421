#pragma once
// Facts about a game's move text that decide where games begin and end.

#include <cstddef>
#include <string>
#include <string_view>

namespace book {

// The game termination token (1-0, 0-1, 1/2-1/2, *) the move text ends with,
// brace comments after it aside; empty when it ends otherwise (a game cut
// off, or no end at all).
std::string_view terminationOf(std::string_view moveText);

// Turns every game marker in text[from..] into one that the search does not
// take for a game start. Returns how many were changed.
std::size_t neutraliseMarkers(std::string& text, std::size_t from = 0);

}  // namespace book
