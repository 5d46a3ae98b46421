#pragma once
// For the game reader: SAN read once, its canonical form got on the way.

#include "lib/chess/Move.h"
#include "lib/chess/Position.h"

#include <optional>
#include <string>
#include <string_view>

namespace chess::detail {

// parseSan that also sets `san` (when given) to the move's canonical SAN
// without "+" or "#".
std::optional<Move> readSan(const Position& position, std::string_view text, std::string* error, std::string* san);

}  // namespace chess::detail
