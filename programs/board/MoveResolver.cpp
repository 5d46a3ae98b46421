#include "programs/board/MoveResolver.h"

#include "qt/platform/MoveCode.h"

using namespace chess;

Resolution resolveMoveCode(const Position& position, std::int64_t code)
{
    Resolution result;
    const auto fields = MoveCode::decode(code);
    if (!fields)
        return result;
    // A code of the side not to move would make the same side move twice.
    if (Colour(fields->colour) != position.sideToMove()) {
        result.outcome = Resolution::Outcome::WrongSide;
        return result;
    }
    const Square destination = squareAt(fields->destFile, fields->destRank);
    for (const Move& move : position.legalMoves()) {
        // The code does not name a promotion piece: the board makes a queen.
        if (move.promotion != PieceKind::None && move.promotion != PieceKind::Queen)
            continue;
        if (move.to != destination || position.at(move.from).kind != PieceKind(fields->piece))
            continue;
        if (fields->From != MoveCode::kNoOrigin &&
            (fields->rankFlag ? rankOf(move.from) : fileOf(move.from)) != fields->From)
            continue;
        result.move = move;
        ++result.candidates;
    }
    result.outcome = result.candidates == 1   ? Resolution::Outcome::Resolved
                     : result.candidates == 0 ? Resolution::Outcome::NoLegalMove
                                              : Resolution::Outcome::Ambiguous;
    return result;
}
