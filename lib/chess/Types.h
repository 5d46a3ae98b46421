#pragma once

#include <cstdint>
#include <string>

namespace chess {

// Squares are 0..63: a1 = 0, b1 = 1, ..., h8 = 63.
using Square = int;
constexpr Square kNoSquare = -1;

enum class Colour : std::uint8_t { White = 0, Black = 1 };

// The board program's move code carries these values.
enum class PieceKind : std::uint8_t { None = 0, Pawn = 1, Knight = 2, Bishop = 3, Rook = 4, Queen = 5, King = 6 };

struct Piece {
    PieceKind kind = PieceKind::None;
    Colour colour = Colour::White;

    bool empty() const { return kind == PieceKind::None; }
    bool is(PieceKind k, Colour c) const { return kind == k && colour == c; }
    bool operator==(const Piece& other) const { return kind == other.kind && (empty() || colour == other.colour); }
    bool operator!=(const Piece& other) const { return !(*this == other); }
};

constexpr int fileOf(Square square)
{
    return square & 7;
}
constexpr int rankOf(Square square)
{
    return square >> 3;
}
constexpr Square squareAt(int file, int rank)
{
    return rank * 8 + file;
}
constexpr bool onBoard(int file, int rank)
{
    return file >= 0 && file < 8 && rank >= 0 && rank < 8;
}
constexpr Colour opponent(Colour colour)
{
    return colour == Colour::White ? Colour::Black : Colour::White;
}

// "e2", "h8".
inline std::string squareName(Square square)
{
    return {char('a' + fileOf(square)), char('1' + rankOf(square))};
}

// The SAN letter of a piece kind: "N", "B", "R", "Q", "K"; '\0' for a pawn or none.
constexpr char pieceLetter(PieceKind kind)
{
    constexpr char letters[] = {'\0', '\0', 'N', 'B', 'R', 'Q', 'K'};
    return letters[int(kind)];
}

}  // namespace chess
