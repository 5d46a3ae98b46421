/*
 * Keeps a 64-byte board of piece codes, with the kind in the low three bits and the colour shifted
 * left by three. Beside it are the side to move, castling rights, en passant square, clocks and
 * each king's square. play applies a move in place, and after and keepsKingSafe play it on a copy.
 * attacked uses the precomputed knight and ray tables, and inCheck builds on it.
 */
#include "Position.h"

#include "Tables.h"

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

} // namespace

Position::Position() = default;

Position Position::starting()
{
    // Built from the FEN once, on the first call, then copied out on every call.
    static const Position start = *fromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    return start;
}

void Position::put(Square square, Piece piece)
{
    const Piece old = at(square);
    // The king square is forgotten only when this king is the piece overwritten, so kings_ stays
    // in step with the board.
    if (old.kind == PieceKind::King && kings_[int(old.colour)] == square)
        kings_[int(old.colour)] = kNoSquare;
    board_[square] = piece.empty() ? 0 : codeOf(piece.kind, piece.colour);
    if (piece.kind == PieceKind::King)
        kings_[int(piece.colour)] = std::int8_t(square);
}

void Position::play(const Move& move)
{
    // The count rises after the move of side 1, whose pawns step down the board (-8).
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
    const int forward = side_ == 0 ? 8 : -8;
    // Reset by a pawn move or by any capture, read from the destination before it is overwritten.
    halfmoveClock_ = (kind == kPawn || board_[move.to]) ? 0 : halfmoveClock_ + 1;

    std::uint8_t arriving = code;
    if (kind == kPawn) {
        // A diagonal pawn step ((to - from) & 7 is 7 or 1, never 0) onto the empty en passant
        // square. White e5 (36) to d6 (43) removes the pawn on 43 - 8 = 35.
        if (move.to == enPassant_ && ((move.to - move.from) & 7) != 0 && !board_[move.to])
            board_[move.to - forward] = 0;
        const int rank = move.to >> 3;
        if (rank == 0 || rank == 7)
            arriving = codeOf(move.promotion == PieceKind::None ? PieceKind::Queen : move.promotion, Colour(side_));
    } else if (kind == kKing) {
        kings_[side_] = std::int8_t(move.to);
        // A king moving two files is castling: from e1 (4) the rook goes 7 to 5 kingside, 0 to 3
        // queenside.
        if (std::abs(move.to - move.from) == 2) {
            const bool kingSide = move.to > move.from;
            const Square rookFrom = kingSide ? move.from + 3 : move.from - 4;
            const Square rookTo = kingSide ? move.from + 1 : move.from - 1;
            board_[rookTo] = board_[rookFrom];
            board_[rookFrom] = 0;
        }
    }
    enPassant_ = kNoSquare;
    if (kind == kPawn && std::abs(move.to - move.from) == 16)
        enPassant_ = std::int8_t(move.from + forward);

    board_[move.to] = arriving;
    board_[move.from] = 0;
    // Masks with both squares, so a king or rook leaving home, or a rook captured there, loses its
    // rights; from e1 the mask 15 & ~3 drops bits 1 and 2.
    castling_ &= kTables.castlingKept[move.from] & kTables.castlingKept[move.to];
    side_ ^= 1;
}

Position Position::after(const Move& move) const
{
    Position next = *this;
    next.play(move);
    return next;
}

bool Position::attacked(Square square, Colour by) const
{
    const std::uint8_t colour = std::uint8_t(int(by) << 3);
    const int file = fileOf(square);
    // A pawn of `by` attacks from one rank behind, seen from its side.
    const int pawnRank = rankOf(square) + (by == Colour::White ? -1 : 1);
    if (pawnRank >= 0 && pawnRank < 8) {
        const std::uint8_t pawn = kPawn | colour;
        if ((file > 0 && board_[squareAt(file - 1, pawnRank)] == pawn)
            || (file < 7 && board_[squareAt(file + 1, pawnRank)] == pawn))
            return true;
    }
    const std::uint8_t knight = kKnight | colour;
    for (int i = 0; i < kTables.knightCount[square]; ++i)
        if (board_[kTables.knight[square][i]] == knight)
            return true;
    // Another king counts only when it stands next to the square; the square itself is excluded.
    const Square king = kings_[int(by)];
    if (king != kNoSquare && std::abs(fileOf(king) - file) <= 1 && std::abs(rankOf(king) - rankOf(square)) <= 1
        && king != square)
        return true;
    for (int d = 0; d < 8; ++d) {
        const std::uint8_t slider = d < 4 ? (kRook | colour) : (kBishop | colour);
        const std::uint8_t queen = kQueen | colour;
        const std::int8_t* ray = kTables.ray[square][d];
        for (int i = 0, n = kTables.rayLength[square][d]; i < n; ++i) {
            const std::uint8_t piece = board_[ray[i]];
            // Along each ray only the first piece counts: a rook or queen on rays 0-3, a bishop or
            // queen on 4-7. Any other piece blocks the ray.
            if (!piece)
                continue;
            if (piece == slider || piece == queen)
                return true;
            break;
        }
    }
    return false;
}

bool Position::inCheck(Colour colour) const
{
    const Square king = kings_[int(colour)];
    return king != kNoSquare && attacked(king, opponent(colour));
}

bool Position::inCheck() const { return inCheck(sideToMove()); }

bool Position::keepsKingSafe(const Move& move) const
{
    Position next = *this;
    next.play(move);
    // The copy has switched sides, so the mover is taken from this unchanged position.
    return !next.inCheck(sideToMove());
}

bool Position::operator==(const Position& other) const
{
    return board_ == other.board_ && side_ == other.side_ && castling_ == other.castling_
        && enPassant_ == other.enPassant_ && halfmoveClock_ == other.halfmoveClock_
        && fullmoveNumber_ == other.fullmoveNumber_;
}

} // namespace chess
