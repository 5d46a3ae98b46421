#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace testkit {

// The SAN tokens of a game's main line as its text writes them, found by a
// reading of its own: no comments, variations, numbers, glyphs or result.
std::vector<std::string> mainLineTokens(std::string_view gameText);

// A SAN token with what may differ between writers taken out: "!?" glyphs,
// "+" and "#", "x", "=", "e.p.", and zeros written for castling's O.
std::string normalisedSan(std::string san);

}  // namespace testkit
