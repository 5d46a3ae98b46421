#pragma once

#include <cstdint>

// Squares are 0..63: a1 = 0, b1 = 1, ..., h8 = 63.
using Square = int;

enum class Colour : std::uint8_t { White = 0, Black = 1 };

// Values as the move code carries them.
enum class PieceKind : std::uint8_t { None = 0, Pawn = 1, Knight = 2, Bishop = 3, Rook = 4, Queen = 5, King = 6 };

struct Piece
{
    PieceKind kind = PieceKind::None;
    Colour colour = Colour::White;

    bool empty() const { return kind == PieceKind::None; }
    bool is(PieceKind k, Colour c) const { return kind == k && colour == c; }
};

constexpr int fileOf(Square square) { return square % 8; }
constexpr int rankOf(Square square) { return square / 8; }
constexpr Square squareAt(int file, int rank) { return rank * 8 + file; }
constexpr bool onBoard(int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }
constexpr Colour opponent(Colour colour) { return colour == Colour::White ? Colour::Black : Colour::White; }

// Files and ranks a knight and a king step by.
constexpr int kKnightSteps[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
constexpr int kKingSteps[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
