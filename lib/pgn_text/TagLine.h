#pragma once
// One header line of tag pairs, [Name "value"], possibly several on a line,
// and a value's text.

#include "lib/pgn_text/Encoding.h"
#include "lib/pgn_text/TagPair.h"

#include <string>
#include <string_view>
#include <vector>

namespace pgn_text {

// `line` without its line end (a CR before the LF already removed). The whole
// line, blanks around it aside, must be tag pairs; a single pair whose value
// holds stray unescaped quotes is taken too, its value running to the last
// quote. Fills `tags` (cleared first) and returns true for a tag line; the
// views point into `line`, values as written between the quotes.
bool parseTagLine(std::string_view line, std::vector<TagView>& tags);

// The value with \" and \\ undone (other backslashes kept).
void unescapeValue(std::string_view raw, std::string& out);

// The value as the user reads it: escapes undone, in UTF-8 (see appendAsUtf8).
void decodeValue(std::string_view raw, Encoding encoding, std::string& out);

// The value as PGN writes it: a quote, or a backslash at the end, that no
// backslash escapes gets one (the stray quotes of a loose value). Values
// read whole by parseTagLine come out unchanged.
void escapeStrayQuotes(std::string_view raw, std::string& out);

}  // namespace pgn_text
