#pragma once

#include "lib/chess/Game.h"
#include "lib/chess/Position.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What text pasted into the explorer holds: a position in FEN to start a new
// game from, games in PGN to open as new games, or neither.
enum class PasteKind { Position, Games, Nothing };

struct PasteResult {
    PasteKind kind = PasteKind::Nothing;
    std::optional<chess::Position> position;  // of a Position
    std::vector<chess::Game> games;           // of Games, each as far as it reads
    // Nothing: why, for the user. Games: the games that stop before their
    // end and where; empty when every game read whole.
    std::string error;
};

// The text is UTF-8. One line whose first field is a board in FEN is read as FEN (an EPD line's
// operations after the en passant field set aside); any other text as PGN,
// by the chess reader. A game counts when it has a tag or a move.
PasteResult readPaste(std::string_view text);
