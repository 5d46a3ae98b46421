/*
 * Makes moves on a position and answers attack and check questions over its two records of the
 * pieces: the 64-square board of codes, and the bit sets per colour and per kind. place and clear
 * are the only steps here that change a square, and they keep both records in step; put and play
 * build on them. play also moves the side, the counters, the en passant square and the castling
 * rights, and hands castling to playCastling. attackedOver asks whether pieces reach a square over
 * a given occupancy, so keepsKingSafe can test a move on altered sets without making it.
 */
#include "lib/chess/Position.h"

#include "lib/chess/Tables.h"

#include <cstdlib>

namespace chess {

using tables::kTables;

namespace {

constexpr std::uint8_t kPawn = std::uint8_t(PieceKind::Pawn);
constexpr std::uint8_t kKnight = std::uint8_t(PieceKind::Knight);
constexpr std::uint8_t kBishop = std::uint8_t(PieceKind::Bishop);
constexpr std::uint8_t kRook = std::uint8_t(PieceKind::Rook);
constexpr std::uint8_t kQueen = std::uint8_t(PieceKind::Queen);
constexpr std::uint8_t kKing = std::uint8_t(PieceKind::King);

}  // namespace

Position::Position() = default;

Position Position::starting()
{
    // The FEN text is parsed once, on the first call; every later call copies the stored position.
    static const Position start = *fromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    return start;
}

namespace {

constexpr std::uint64_t bit(Square square)
{
    return std::uint64_t(1) << square;
}

}  // namespace

// Only sets bits, so the square must be empty first, as play and playCastling make sure. A black
// knight is code 2 | 1 << 3 = 10: colour 10 >> 3 = 1, kind 10 & 7 = 2.
void Position::place(Square square, std::uint8_t code)
{
    board_[square] = code;
    colours_[code >> 3] |= bit(square);
    kinds_[code & 7] |= bit(square);
}

// Code 0 returns early, so clearing an empty square changes nothing.
void Position::clear(Square square)
{
    const std::uint8_t code = board_[square];
    if (!code)
        return;
    board_[square] = 0;
    colours_[code >> 3] &= ~bit(square);
    kinds_[code & 7] &= ~bit(square);
}

void Position::put(Square square, Piece piece)
{
    // The king record is dropped only when it names this square, so overwriting some other piece
    // leaves it alone.
    const Piece old = at(square);
    if (old.kind == PieceKind::King && kings_[int(old.colour)] == square)
        kings_[int(old.colour)] = kNoSquare;
    clear(square);
    if (piece.empty())
        return;
    place(square, codeOf(piece.kind, piece.colour));
    // The last king put for a colour is the one kings_ holds.
    if (piece.kind == PieceKind::King)
        kings_[int(piece.colour)] = std::int8_t(square);
}

void Position::play(const Move& move)
{
    // The move number rises after Black's move, a null move included, before anything else.
    if (side_ == 1)
        ++fullmoveNumber_;
    if (move.isNull()) {
        // Passes the move and nothing else: the clock counts moves made.
        side_ ^= 1;
        enPassant_ = kNoSquare;
        return;
    }
    const std::uint8_t code = board_[move.from];
    const std::uint8_t kind = code & 7;
    // Castling returns here, before the clock and en passant steps; playCastling does its own.
    if (kind == kKing && isCastling(move))
        return playCastling(move);
    const int forward = side_ == 0 ? 8 : -8;
    // Reset by a pawn move or a capture; a king taking its own rook never gets here, so it does
    // not count as a capture.
    halfmoveClock_ = (kind == kPawn || board_[move.to]) ? 0 : halfmoveClock_ + 1;

    std::uint8_t arriving = code;
    if (kind == kPawn) {
        // A pawn that changes file onto the empty en passant square takes the pawn beside it.
        // White e5xd6 goes from 36 to 43, and 7 & 7 != 0; square 43 - 8 = 35 (d5) is cleared. A
        // straight step's difference of ±8 gives 0.
        if (move.to == enPassant_ && ((move.to - move.from) & 7) != 0 && !board_[move.to])
            clear(move.to - forward);
        const int rank = move.to >> 3;
        // Any pawn reaching the first or last rank promotes.
        if (rank == 0 || rank == 7)
            arriving = codeOf(move.promotion == PieceKind::None ? PieceKind::Queen : move.promotion, Colour(side_));
    } else if (kind == kKing) {
        kings_[side_] = std::int8_t(move.to);
    }
    enPassant_ = kNoSquare;
    // A double step marks the square it passed: e2 (12) to e4 (28) gives 12 + 8 = 20, e3, whether
    // or not a pawn can take there.
    if (kind == kPawn && std::abs(move.to - move.from) == 16)
        enPassant_ = std::int8_t(move.from + forward);

    // The target is cleared first, so that a taken piece's bits are gone before place sets the
    // mover's.
    clear(move.to);
    clear(move.from);
    place(move.to, arriving);
    // In chess the rights kept are looked up by square for both squares of the move. In Chess960
    // they follow king moves and the rook squares in castleRooks_.
    if (castling_ && !chess960_) {
        castling_ &= kTables.castlingKept[move.from] & kTables.castlingKept[move.to];
    } else if (castling_) {
        if (kind == kKing)
            castling_ &= std::uint8_t(~(castlingBit(Colour(side_), true) | castlingBit(Colour(side_), false)));
        for (int right = 0; right < 4; ++right)
            if (castleRooks_[right] == move.from || castleRooks_[right] == move.to)
                castling_ &= std::uint8_t(~(1u << right));
    }
    // The side flips last, because the castling steps above use the mover's side.
    side_ ^= 1;
}

Position Position::after(const Move& move) const
{
    Position next = *this;
    next.play(move);
    return next;
}

// attackers limits which pieces may attack, and occupied is what rays stop at. Both can differ
// from the board, so that a move can be tried without making it.
bool Position::attackedOver(Square square, Colour by, std::uint64_t attackers, std::uint64_t occupied) const
{
    const std::uint64_t them = colours_[int(by)] & attackers;
    // A pawn of `by` attacks `square` from exactly the squares a pawn of the other colour on
    // `square` would attack.
    if (kTables.pawnAttacks[1 - int(by)][square] & kinds_[kPawn] & them)
        return true;
    if (kTables.knightMask[square] & kinds_[kKnight] & them)
        return true;
    if (kTables.kingMask[square] & kinds_[kKing] & them)
        return true;
    const std::uint64_t straight = (kinds_[kRook] | kinds_[kQueen]) & them;
    const std::uint64_t diagonal = (kinds_[kBishop] | kinds_[kQueen]) & them;
    // Group 0 is rook lines, group 1 bishop lines; the lines mask skips a group whose sliders lie
    // on no line through the square.
    for (int group = 0; group < 2; ++group) {
        const std::uint64_t sliders = group == 0 ? straight : diagonal;
        if (!(kTables.lines[square][group] & sliders))
            continue;
        for (int d = group * 4; d < group * 4 + 4; ++d) {
            const std::uint64_t ray = kTables.rayMask[square][d];
            if (!(ray & sliders))
                continue;
            // The nearest piece on the ray decides.
            if (bit(tables::nearestOnRay(ray & occupied, d)) & sliders)
                return true;
        }
    }
    return false;
}

bool Position::attacked(Square square, Colour by) const
{
    return attackedOver(square, by, ~std::uint64_t(0), occupied());
}

bool Position::inCheck(Colour colour) const
{
    // A side without a king is never in check.
    const Square king = kings_[int(colour)];
    return king != kNoSquare && attacked(king, opponent(colour));
}

bool Position::inCheck() const
{
    return inCheck(sideToMove());
}

// Makes no copy except for castling, where the rook moves too. The piece on the target is taken,
// so it is dropped from the attackers; the mover is ours and needs no masking.
bool Position::keepsKingSafe(const Move& move) const
{
    const std::uint8_t code = board_[move.from];
    const Colour us = sideToMove();
    if ((code & 7) == kKing && isCastling(move)) {
        Position next = *this;  // castling moves a rook too
        next.play(move);
        return !next.inCheck(us);
    }
    // The board after the move, as far as attacks on our king go: the mover
    // leaves its square and stands on its target, a piece taken there (or
    // behind it, en passant) attacks no more.
    std::uint64_t occupiedAfter = (occupied() & ~bit(move.from)) | bit(move.to);
    std::uint64_t attackers = ~bit(move.to);
    // En passant removes a pawn off the target square, which can open a rank line to the king, so
    // that pawn leaves both the occupancy and the attackers.
    if ((code & 7) == kPawn && move.to == enPassant_ && ((move.to - move.from) & 7) != 0) {
        const Square taken = move.to - (us == Colour::White ? 8 : -8);
        occupiedAfter &= ~bit(taken);
        attackers &= ~bit(taken);
    }
    // A moving king is tested on its target. Its old square is already out of occupancy, so a
    // slider's ray runs on through it, and stepping back along a rook's line still counts as
    // attacked.
    const Square king = (code & 7) == kKing ? move.to : kings_[int(us)];
    return king == kNoSquare || !attackedOver(king, opponent(us), attackers, occupiedAfter);
}

bool Position::operator==(const Position& other) const
{
    // Rook squares are compared only for rights that are held, so leftover castleRooks_ entries
    // make no difference; chess960_ is not compared.
    for (int right = 0; right < 4; ++right)
        if ((castling_ >> right & 1) && castleRooks_[right] != other.castleRooks_[right])
            return false;
    return board_ == other.board_ && side_ == other.side_ && castling_ == other.castling_ &&
           enPassant_ == other.enPassant_ && halfmoveClock_ == other.halfmoveClock_ &&
           fullmoveNumber_ == other.fullmoveNumber_;
}

}  // namespace chess
