#pragma once
// Moves as UCI writes them ("e2e4", "e7e8q"; castling as the king's step, or
// in Chess960 as the king taking its rook), and an engine's line in SAN.

#include "lib/chess/Move.h"
#include "lib/chess/Position.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::string uciMove(const chess::Move& move);
// The legal move the text names in this position, or nothing.
std::optional<chess::Move> parseUciMove(const chess::Position& position, std::string_view text);

// A line of moves from a position, read as far as its moves are legal: an
// engine that names an illegal move ends its line there.
struct PlayedLine {
    std::vector<chess::Move> moves;
    std::vector<std::string> san;
};
PlayedLine playLine(const chess::Position& position, const std::vector<std::string>& uciMoves);

}  // namespace engine
