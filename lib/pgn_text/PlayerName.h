#pragma once
// A player's name however a file writes it: "Kasparov, Garry", "Kasparov,G",
// "Kasparov G.", "Garry Kasparov", "de Firmian, Nick", "Van der Wiel J",
// "Carlsen, Magnus (NOR)", "GM Carlsen". The rule, as people read names:
// * What brackets hold (a country, club or title: "(ENG)", "<ARG GM>") and the
//   titles GM, IM, FM, CM, WGM, WIM, WFM, WCM are no part of a name. Letter
//   case, accents, points and hyphens are set aside.
// * A comma ends the surname. Without one, the surname is the first words and
//   the given names follow, or the given names come first and the surname
//   last; every way is tried, except that a final single letter is always an
//   initial, after the surname.
// * A particle (de, van, der, von, di, da, du, le, la, del, ten, ter, O', Mac,
//   ...) belongs to the surname, with the word after it: "de Firmian", "Van der
//   Wiel", "O'Kelly de Galway" are surnames wherever they stand. An apostrophe
//   stays inside its word: "Kasparov's Gambit" is not the surname Kasparov.
// * Two names agree when their surnames do and each given name agrees with the
//   one at its place, an initial with any name it begins.

#include <string>
#include <string_view>
#include <vector>

namespace pgn_text {

struct PlayerName {
    std::string surname;             // folded, without blanks, hyphens or apostrophes: "vachierlagrave", "okelly"
    std::vector<std::string> given;  // folded, one per given name or initial: {"garry"}, {"g"}
    bool givenFirst = false;         // read with the given names before the surname ("Garry Kasparov")
};

// The ways a name can be read: with a comma, or of one word, one way; without
// one, the surname first (of one word, then more: "Vachier Lagrave M"), then
// the given names first when the last word may be a surname.
std::vector<PlayerName> readingsOfName(std::string_view utf8);
// The same for a name typed to be found, and then all its words as one
// surname too ("O'Kelly de Galway"); `?` and `*` are letters of its words
// ("K*ov" is one surname), as fitsPattern reads them.
std::vector<PlayerName> readingsOfTyped(std::string_view utf8);

// Whether a name written in a file names the player sought, for some reading
// of each: the surnames agree (the written one starting with the sought one
// when `prefix`), and each given name sought agrees with the written one at
// its place, an initial with any name it begins ("G" with "Garry"). Given
// names one side does not write do not count against it.
bool namesPlayer(const std::vector<PlayerName>& written, const std::vector<PlayerName>& sought, bool prefix);

}  // namespace pgn_text
