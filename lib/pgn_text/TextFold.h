#pragma once
// Letter case and accents set aside, for queries that ignore case: "Lékó",
// "LEKO" and "leko" fold alike.

#include <string>
#include <string_view>

namespace pgn_text {

// Lower case, Latin letters without their accents (ß as ss, æ as ae, ...),
// combining accents dropped, Greek and Cyrillic capitals lowered. Bytes that
// are not valid UTF-8 are kept.
void foldText(std::string_view utf8, std::string& out);

}  // namespace pgn_text
