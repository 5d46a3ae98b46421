#pragma once

#include "ChessTypes.h"
#include "Move.h"

#include <array>
#include <optional>
#include <string>

// A chess position: the pieces, the side to move, castling rights and the
// en passant square. Knows how to make a move, not which moves are legal.
class Position
{
public:
    /// An empty board, White to move, no castling rights.
    Position() = default;
    static Position starting();
    /// From Forsyth-Edwards notation; the move counters are optional and
    /// ignored. Nothing for a malformed text.
    static std::optional<Position> fromFen(const std::string& fen);

    Piece at(Square square) const { return board_[square]; }
    void put(Square square, Piece piece) { board_[square] = piece; }
    Colour sideToMove() const { return sideToMove_; }
    /// The square a pawn may capture en passant on, or -1.
    Square enPassant() const { return enPassant_; }
    bool canCastle(Colour colour, bool kingSide) const { return castling_[castlingIndex(colour, kingSide)]; }

    /// Makes a move that is legal here; a pawn reaching the last rank without a
    /// promotion piece becomes a queen.
    void apply(const Move& move);

    bool attacked(Square square, Colour by) const;
    Square kingSquare(Colour colour) const; ///< -1 without a king
    bool inCheck(Colour colour) const;

    /// The piece-placement field of FEN ("rnbqkbnr/pppppppp/8/...").
    std::string placement() const;

private:
    static int castlingIndex(Colour colour, bool kingSide) { return int(colour) * 2 + (kingSide ? 0 : 1); }
    void dropCastlingRightsAt(Square square);

    std::array<Piece, 64> board_{};
    Colour sideToMove_ = Colour::White;
    std::array<bool, 4> castling_{}; // White king side, White queen side, Black king side, Black queen side
    Square enPassant_ = -1;
};
