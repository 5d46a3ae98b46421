#pragma once
// Reads the tag pairs of one header line, [Name "value"], possibly several
// on a line, by the rule tarnel-book uses: the whole line (blanks around it
// aside) must be tag pairs; a single pair whose value holds stray unescaped
// quotes is accepted too, its value running to the last quote.

#include "TagStart.h"

#include <string>
#include <string_view>
#include <vector>

namespace pgnscan {

using TagSpan = book::TagView;   // the value as written, escapes kept

// `line` without its line end (a CR before the LF already removed). Appends the
// tags to `tags` (cleared first) and returns true for a tag line; the views
// point into `line`.
bool parseTagLine(std::string_view line, std::vector<TagSpan>& tags);

// The value with \" and \\ undone (other backslashes kept).
void unescapeValue(std::string_view raw, std::string& out);

}  // namespace pgnscan
