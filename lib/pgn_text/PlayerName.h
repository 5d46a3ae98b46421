#pragma once
// A player's name however a file writes it: "Kasparov, Garry", "Kasparov, G.",
// "Kasparov,G", "Kasparov G", "Garry Kasparov". Read into a surname and given
// names, with letter case, accents and punctuation set aside, so that the
// forms of one player compare alike.

#include <string>
#include <string_view>
#include <vector>

namespace pgn_text {

struct PlayerName {
    std::string surname;              // folded, without blanks or hyphens: "vachierlagrave"
    std::vector<std::string> given;   // folded, one per given name or initial: {"garry"}, {"g"}
};

// The ways a name can be read. A comma ends the surname ("Surname, Given"):
// one reading, as for a single word. Without one, the surname is the first
// words and the given names the last, or the other way round ("Kasparov
// Garry", "Garry Kasparov"): two readings, unless the last word is an
// initial ("Kasparov G"), which only follows a surname.
std::vector<PlayerName> readingsOfName(std::string_view utf8);

// Whether a name written in a file names the player sought, for some reading
// of each: the surnames agree (the written one starting with the sought one
// when `prefix`), and each given name sought agrees with the written one at
// its place, an initial with any name it begins ("G" with "Garry"). Given
// names one side does not write do not count against it.
bool namesPlayer(const std::vector<PlayerName>& written, const std::vector<PlayerName>& sought, bool prefix);

}  // namespace pgn_text
