#include "lib/chess/PolyglotKey.h"

namespace chess {

using polyglot::kRandom64;

std::uint64_t polyglotKey(const Position& position)
{
    std::uint64_t key = 0;
    // Pieces: black pawn, white pawn, black knight, ... white king, 64 squares each.
    for (std::uint64_t pieces = position.occupied(); pieces; pieces &= pieces - 1) {
        const Square square = __builtin_ctzll(pieces);
        const Piece piece = position.at(square);
        const int kind = 2 * (int(piece.kind) - 1) + (piece.colour == Colour::White ? 1 : 0);
        key ^= kRandom64[64 * kind + square];
    }
    static constexpr struct {
        Colour colour;
        bool kingSide;
    } rights[] = {{Colour::White, true}, {Colour::White, false}, {Colour::Black, true}, {Colour::Black, false}};
    for (int i = 0; i < 4; ++i)
        if (position.canCastle(rights[i].colour, rights[i].kingSide))
            key ^= kRandom64[768 + i];
    const Square ep = position.enPassant();
    if (ep != kNoSquare) {
        // Only when a pawn of the side to move stands beside the pawn that just moved two squares.
        const Colour us = position.sideToMove();
        const Square beside = ep + (us == Colour::White ? -8 : 8);
        const Piece pawn{PieceKind::Pawn, us};
        if ((fileOf(beside) > 0 && position.at(beside - 1) == pawn) ||
            (fileOf(beside) < 7 && position.at(beside + 1) == pawn))
            key ^= kRandom64[772 + fileOf(ep)];
    }
    if (position.sideToMove() == Colour::White)
        key ^= kRandom64[780];
    return key;
}

}  // namespace chess
