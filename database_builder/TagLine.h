#pragma once
// Reads the tag pairs of one PGN header line: [Name "value"], possibly
// several on a line.

#include "TagStart.h"

#include <string>
#include <string_view>
#include <vector>

namespace book {

// Appends the line's tags to `tags` and returns true when the whole line
// (blanks around it aside) is tag pairs. A single pair whose value holds
// stray unescaped quotes is accepted too, the quotes escaped in `scratch`.
// Otherwise returns false and leaves `tags` as it was. The views point into
// `line` or `scratch`.
bool parseTagLine(std::string_view line, std::vector<TagView>& tags, std::string& scratch);

}  // namespace book
