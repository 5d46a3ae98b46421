// Castling in chess and in Chess960: in both the king ends on the g- or
// c-file and its rook beside it, on the f- or d-file; in Chess960 the two may
// start anywhere on the back rank.
#include "lib/chess/Position.h"

#include <algorithm>

namespace chess {

namespace {

struct CastlingSquares {
    Square king, rook, kingTo, rookTo;
};

// king & 56 is the first square of the king's rank. From e8 (60) that is 56, so king side gives g8
// 62 and f8 61, queen side c8 58 and d8 59.
CastlingSquares castlingSquares(Square king, Square rook, bool kingSide)
{
    const int rank = king & 56;
    return {king, rook, rank + (kingSide ? 6 : 2), rank + (kingSide ? 5 : 3)};
}

}  // namespace

Move Position::castlingMove(Colour colour, bool kingSide) const
{
    const Square king = kings_[int(colour)];
    // Chess960 writes the king onto its rook's square; chess writes the two-file step, e1 (4) to
    // g1 (6).
    if (chess960_)
        return Move{king, castlingRook(colour, kingSide)};
    return Move{king, kingSide ? king + 2 : king - 2};
}

bool Position::isCastling(const Move& move) const
{
    const std::uint8_t code = board_[move.from];
    if (move.isNull() || !code || Position::pieceOfCode(code).kind != PieceKind::King)
        return false;
    const std::uint8_t rook = codeOf(PieceKind::Rook, pieceOfCode(code).colour);
    // A king onto its own rook castles in either variant; the two-file step castles only outside
    // Chess960.
    return board_[move.to] == rook || (!chess960_ && std::abs(move.to - move.from) == 2);
}

bool Position::castlingPathEmpty(Colour colour, bool kingSide) const
{
    const CastlingSquares s = castlingSquares(kings_[int(colour)], castlingRook(colour, kingSide), kingSide);
    const Square low = std::min({s.king, s.rook, s.kingTo, s.rookTo});
    const Square high = std::max({s.king, s.rook, s.kingTo, s.rookTo});
    // Every square between the lowest and highest of the four must be empty, except those the king
    // and that rook stand on, which in Chess960 can lie inside. King b1 and rook a1 to the queen
    // side check a1 to d1, so c1 and d1 must be empty.
    for (Square square = low; square <= high; ++square)
        if (square != s.king && square != s.rook && board_[square])
            return false;
    return true;
}

bool Position::castlingPassesAttack(Colour colour, bool kingSide) const
{
    const CastlingSquares s = castlingSquares(kings_[int(colour)], castlingRook(colour, kingSide), kingSide);
    const int step = s.kingTo > s.king ? 1 : -1;
    // Tests only the squares strictly between start and arrival. From e1 to g1 that is f1; a king
    // already on its target tests none.
    for (Square square = s.king + step; s.king != s.kingTo && square != s.kingTo; square += step)
        if (attacked(square, opponent(colour)))
            return true;
    return false;
}

void Position::playCastling(const Move& move)
{
    // In both notations a target to the right is the king side.
    const bool kingSide = move.to > move.from;
    const std::uint8_t king = board_[move.from];
    const Colour us = pieceOfCode(king).colour;
    const CastlingSquares s = castlingSquares(move.from, castlingRook(us, kingSide), kingSide);
    const std::uint8_t rook = board_[s.rook];
    // Both pieces are cleared before either is placed, since in Chess960 one's target can be the
    // other's start: king f1 and rook g1 to the king side swap squares.
    clear(s.king);
    clear(s.rook);
    place(s.kingTo, king);
    place(s.rookTo, rook);
    kings_[int(us)] = std::int8_t(s.kingTo);
    castling_ &= std::uint8_t(~(castlingBit(us, true) | castlingBit(us, false)));
    enPassant_ = kNoSquare;
    // Castling is no pawn move or capture, so the clock rises; play has already counted the move
    // number.
    ++halfmoveClock_;
    side_ ^= 1;
}

}  // namespace chess
