// Move generation: every move that follows the pieces' rules, then the ones
// that keep the own king safe.
#include "lib/chess/Position.h"

#include "lib/chess/Tables.h"

namespace chess {

using tables::kTables;

// Calls `visit` with each move that follows the pieces' rules for the side to move, from a1
// upward; the king's safety is left to callers. A true result from `visit` ends the walk and is
// returned, so the same walk serves to collect all moves or to search for one.
template <typename Visit>
bool Position::forEachPseudoMove(Visit&& visit) const
{
    const int us = side_;
    // Board codes hold the kind in the low three bits and the colour in bit 3, so `own` is the
    // mover's colour bit and the lambdas compare colours through `& 8`.
    const std::uint8_t own = std::uint8_t(us << 3);
    const auto enemyOrEmpty = [&](Square to) { return !board_[to] || (board_[to] & 8) != own; };
    const auto enemy = [&](Square to) { return board_[to] && (board_[to] & 8) != own; };
    const int forward = us == 0 ? 8 : -8;
    const int startRank = us == 0 ? 1 : 6;
    const int lastRank = us == 0 ? 7 : 0;

    // A pawn move to the last rank comes once per promotion piece.
    const auto pawnMove = [&](Square from, Square to) {
        if (rankOf(to) != lastRank)
            return visit(Move{from, to, PieceKind::None});
        for (PieceKind kind : {PieceKind::Queen, PieceKind::Rook, PieceKind::Bishop, PieceKind::Knight})
            if (visit(Move{from, to, kind}))
                return true;
        return false;
    };

    for (Square from = 0; from < 64; ++from) {
        const std::uint8_t code = board_[from];
        if (!code || (code & 8) != own)
            continue;
        switch (PieceKind(code & 7)) {
        case PieceKind::Pawn: {
            const Square ahead = from + forward;
            if (ahead < 0 || ahead > 63)
                break;
            if (!board_[ahead]) {
                if (pawnMove(from, ahead))
                    return true;
                // The double step starts on the home rank with both squares empty, so it lands on
                // rank index 3 or 4 and cannot promote.
                if (rankOf(from) == startRank && !board_[ahead + forward] && visit(Move{from, ahead + forward}))
                    return true;
            }
            for (int side : {-1, 1}) {
                const int file = fileOf(from) + side;
                // Keeps a capture from wrapping: for a white pawn on a2 (8), side -1 would give
                // 15, which is h2.
                if (file < 0 || file > 7)
                    continue;
                const Square to = ahead + side;
                if ((enemy(to) || (to == enPassant_ && !board_[to])) && pawnMove(from, to))
                    return true;
            }
            break;
        }
        case PieceKind::Knight:
            for (int i = 0; i < kTables.knightCount[from]; ++i)
                if (enemyOrEmpty(kTables.knight[from][i]) && visit(Move{from, kTables.knight[from][i]}))
                    return true;
            break;
        case PieceKind::Bishop:
        case PieceKind::Rook:
        case PieceKind::Queen: {
            const int kind = code & 7;
            const int first = kind == int(PieceKind::Bishop) ? 4 : 0;
            const int last = kind == int(PieceKind::Rook) ? 4 : 8;
            for (int d = first; d < last; ++d) {
                for (int i = 0; i < kTables.rayLength[from][d]; ++i) {
                    const Square to = kTables.ray[from][d][i];
                    // A ray yields empty squares and the first enemy piece, then stops at the
                    // first occupied square.
                    if (enemyOrEmpty(to) && visit(Move{from, to}))
                        return true;
                    if (board_[to])
                        break;
                }
            }
            break;
        }
        case PieceKind::King: {
            for (int i = 0; i < kTables.kingCount[from]; ++i)
                if (enemyOrEmpty(kTables.king[from][i]) && visit(Move{from, kTables.king[from][i]}))
                    return true;
            // Bits 0-1 of `castling_` are White's rights and bits 2-3 Black's; without one, or in
            // check, only the king's steps are made.
            if (!(castling_ & (us == 0 ? 3 : 12)) || inCheck())
                break;
            // The square of arrival is checked with the other moves.
            const std::uint8_t rook = codeOf(PieceKind::Rook, Colour(us));
            for (const bool kingSide : {true, false}) {
                const Colour colour = Colour(us);
                if (canCastle(colour, kingSide) && board_[castlingRook(colour, kingSide)] == rook &&
                    castlingPathEmpty(colour, kingSide) && !castlingPassesAttack(colour, kingSide) &&
                    visit(castlingMove(colour, kingSide)))
                    return true;
            }
            break;
        }
        case PieceKind::None:
            break;
        }
    }
    return false;
}

std::vector<Move> Position::legalMoves() const
{
    std::vector<Move> moves;
    moves.reserve(48);
    // Returning false keeps the walk going, so every pseudo move that keeps the king safe is kept.
    forEachPseudoMove([&](const Move& move) {
        if (keepsKingSafe(move))
            moves.push_back(move);
        return false;
    });
    return moves;
}

bool Position::hasLegalMove() const
{
    // Most answers to a check are king moves: try them first.
    const Square king = kings_[side_];
    if (king != kNoSquare) {
        for (int i = 0; i < kTables.kingCount[king]; ++i) {
            const Square to = kTables.king[king][i];
            // The shift leaves the colour bit, so the target must be empty or hold an enemy piece.
            if ((!board_[to] || (board_[to] >> 3) != side_) && keepsKingSafe(Move{king, to}))
                return true;
        }
    }
    // Otherwise the full walk stops at its first safe move; the king's steps are tried there
    // again.
    return forEachPseudoMove([&](const Move& move) { return keepsKingSafe(move); });
}

bool Position::isLegal(const Move& move) const
{
    if (move.isNull())
        return false;
    // The move counts only if the generator yields an equal candidate, so a wrong promotion piece
    // or an impossible castle is refused.
    return forEachPseudoMove([&](const Move& candidate) { return candidate == move && keepsKingSafe(move); });
}

}  // namespace chess
