#pragma once
// Values matched against a pattern as people type one: `?` stands for any one
// letter, `*` for any run of letters (none too).

#include <string_view>

namespace pgn_text {

bool hasWildcards(std::string_view pattern);

// Whether the whole of `value` (UTF-8) fits `pattern`; `?` is one UTF-8 letter.
// Linear in practice: the pieces between stars are found left to right by a
// substring search, never tried again.
bool fitsPattern(std::string_view value, std::string_view pattern);

}  // namespace pgn_text
