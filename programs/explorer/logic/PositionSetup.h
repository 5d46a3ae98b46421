#pragma once

#include "lib/chess/Position.h"

#include <array>
#include <optional>
#include <string>

// A position as the board editor holds it while the user sets it up: any
// piece on any square, the side to move, rights and counters as set. It
// becomes a position to play from only when it is one.
struct PositionSetup {
    std::array<chess::Piece, 64> board{};
    chess::Colour side = chess::Colour::White;
    std::array<bool, 4> castling{};  // FEN's K, Q, k, q: White's king and queen side, then Black's
    int enPassantFile = -1;          // the file of the en passant square, on the side to move's sixth rank; -1 none
    int halfmoveClock = 0;
    int moveNumber = 1;
    bool chess960 = false;  // castling as in Chess960, kept from the position the editor started from

    static PositionSetup of(const chess::Position& position);
    // FEN of what is set up, a position to play from or not yet one.
    std::string fen() const;
    // The position set up, or nothing with `why` saying what keeps it from
    // being one (chess/PositionCheck.h); in chess, castling needs the king on
    // e1 or e8 and the rook in its corner.
    std::optional<chess::Position> position(std::string* why) const;
};
