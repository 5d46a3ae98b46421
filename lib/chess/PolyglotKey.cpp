#include "lib/chess/PolyglotKey.h"

namespace chess {

using polyglot::kRandom64;

namespace {

// The key's order of pieces: black pawn, white pawn, black knight, ... white king, 64 squares each.
int pieceIndex(PieceKind kind, Colour colour)
{
    return 2 * (int(kind) - 1) + (colour == Colour::White ? 1 : 0);
}

// What the pieces leave out: castling rights, the en passant chance, the side to move.
std::uint64_t stateTerms(const Position& position)
{
    std::uint64_t key = 0;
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

}  // namespace

std::uint64_t polyglotKey(const Position& position)
{
    std::uint64_t key = 0;
    for (std::uint64_t pieces = position.occupied(); pieces; pieces &= pieces - 1) {
        const Square square = __builtin_ctzll(pieces);
        const Piece piece = position.at(square);
        key ^= kRandom64[64 * pieceIndex(piece.kind, piece.colour) + square];
    }
    return key ^ stateTerms(position);
}

std::uint64_t PolyglotKeys::next(const Position& position)
{
    if (!started_) {
        pieces_ = 0;
        occupied_ = white_ = 0;
        codes_.fill(0);
        kings_ = {kNoSquare, kNoSquare};
        started_ = true;
    }
    const std::uint64_t occupied = position.occupied(), white = position.squaresOf(Colour::White);
    std::uint64_t changed = (occupied ^ occupied_) | (white ^ white_);
    // A Chess960 castling may swap king and rook, leaving both squares taken by the same colour.
    for (const Colour colour : {Colour::White, Colour::Black}) {
        const Square king = position.kingSquare(colour), before = kings_[int(colour)];
        if (king != before)
            changed |= (king == kNoSquare ? 0 : std::uint64_t(1) << king) |
                       (before == kNoSquare ? 0 : std::uint64_t(1) << before);
        kings_[int(colour)] = king;
    }
    for (; changed; changed &= changed - 1) {
        const Square square = __builtin_ctzll(changed);
        if (const std::uint8_t before = codes_[std::size_t(square)]) {
            const Piece piece = Position::pieceOfCode(before);
            pieces_ ^= kRandom64[64 * pieceIndex(piece.kind, piece.colour) + square];
        }
        const std::uint8_t now = position.codeAt(square);
        if (now) {
            const Piece piece = Position::pieceOfCode(now);
            pieces_ ^= kRandom64[64 * pieceIndex(piece.kind, piece.colour) + square];
        }
        codes_[std::size_t(square)] = now;
    }
    occupied_ = occupied;
    white_ = white;
    return pieces_ ^ stateTerms(position);
}

}  // namespace chess
