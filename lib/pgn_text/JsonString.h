#pragma once

#include <string>
#include <string_view>

namespace pgn_text {

// `text` (UTF-8) as a JSON string, quotes included.
std::string jsonString(std::string_view text);

}  // namespace pgn_text
