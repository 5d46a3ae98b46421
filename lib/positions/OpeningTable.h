#pragma once
// The named opening lines the programs know (data/openings), compiled in:
// tab-separated text, "eco<TAB>name<TAB>moves" after a header line.

#include <string_view>
#include <vector>

namespace positions {

const std::vector<std::string_view>& openingTables();

}  // namespace positions
