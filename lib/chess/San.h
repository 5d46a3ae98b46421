#pragma once

#include "lib/chess/Move.h"
#include "lib/chess/Position.h"

#include <optional>
#include <string>
#include <string_view>

namespace chess {

// Reads a move in standard algebraic notation: any disambiguation (file,
// rank, square), captures with or without "x", promotions "e8=Q" or "e8Q",
// castling "O-O"/"0-0", trailing "+", "#", "!", "?" marks and "e.p.". "--" and
// "Z0" are the null move. Long algebraic moves as engines and other tools
// write them are read too: "e2e4", "g1f3", "Ng1-f3", "e1g1", "e7e8q", "d8=q". Nothing for text that names no legal move or more
// than one; `error` then says why ("no knight can move to e5", "ambiguous:
// Nbd2 or Nfd2").
std::optional<Move> parseSan(const Position& position, std::string_view text, std::string* error = nullptr);

// The canonical SAN of a legal move (or "--" for the null move): the least
// disambiguation that tells it apart, "x" for captures, "+" or "#".
std::string toSan(const Position& position, const Move& move);
// The same when the position after the move is at hand.
std::string toSan(const Position& position, const Move& move, const Position& after);

}  // namespace chess
