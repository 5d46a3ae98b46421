#pragma once
// The search's header test with every criterion off: after the game marker,
// each of the tags Site, Date, Round, White, Black, Result, ECO must begin
// within 60 bytes of where the previous tag's value begins (the game's first
// byte for Site).

#include <string_view>

namespace book {

// `data` begins at a game's marker and runs to the end of the bytes the
// search would have (its chunk). Returns 0 when every tag is found, else
// the search's code for the first missing one (-212 Site ... -218 ECO).
int missingTagCode(std::string_view data);

// The tag pattern a code stands for, e.g. `[ECO "` for -218.
std::string_view tagPatternOf(int code);

// How many bytes after a game's start the test can look at, at most.
std::size_t headerReach();

}  // namespace book
