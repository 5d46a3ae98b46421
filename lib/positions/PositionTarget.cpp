/*
 * Keeps a sought position as its Polyglot key plus each side's pawn squares, second-rank pawns and
 * counts of men, and tests positions against them. isReachedBy and judge run the cheap bitboard
 * checks first, so the key is computed only when pawns and counts already match. isReachableFrom
 * uses only facts that moves cannot undo: the target's home pawns still stand, and neither side
 * has fewer pawns or men than the target.
 */
#include "lib/positions/PositionTarget.h"

#include "lib/chess/GameReader.h"
#include "lib/chess/PolyglotKey.h"

namespace positions {

using chess::Colour;
using chess::PieceKind;
using chess::Position;

namespace {

// Each side's second rank, indexed by side; a pawn that has left it never returns.
constexpr std::uint64_t kSecondRank[2] = {0x000000000000FF00ULL, 0x00FF000000000000ULL};

int count(std::uint64_t squares)
{
    return __builtin_popcountll(squares);
}

std::uint64_t pawnsOf(const Position& position, int side)
{
    return position.squaresOf(PieceKind::Pawn, Colour(side));
}

std::uint64_t piecesOf(const Position& position, int side)
{
    std::uint64_t all = 0;
    for (int kind = int(PieceKind::Pawn); kind <= int(PieceKind::King); ++kind)
        all |= position.squaresOf(PieceKind(kind), Colour(side));
    return all;
}

}  // namespace

PositionTarget::PositionTarget(const Position& position) : key_(chess::polyglotKey(position))
{
    for (int side = 0; side < 2; ++side) {
        pawns_[side] = pawnsOf(position, side);
        homePawns_[side] = pawns_[side] & kSecondRank[side];
        pieces_[side] = count(piecesOf(position, side));
        pawnCount_[side] = count(pawns_[side]);
    }
}

bool PositionTarget::isReachedBy(const Position& position) const
{
    // The pawns and the counts first: they tell most positions apart without the key.
    for (int side = 0; side < 2; ++side)
        if (pawnsOf(position, side) != pawns_[side] || count(piecesOf(position, side)) != pieces_[side])
            return false;
    return chess::polyglotKey(position) == key_;
}

bool PositionTarget::isReachableFrom(const Position& position) const
{
    for (int side = 0; side < 2; ++side) {
        const std::uint64_t pawns = pawnsOf(position, side);
        // For example, a target with a pawn on its second rank is out of reach once that square
        // loses its pawn, and a target where one side has 7 men is out of reach once that side has
        // 6.
        if ((pawns & homePawns_[side]) != homePawns_[side] || count(pawns) < pawnCount_[side] ||
            count(piecesOf(position, side)) < pieces_[side])
            return false;
    }
    return true;
}

PositionTarget::Verdict PositionTarget::judge(const Position& position) const
{
    bool same = true;
    for (int side = 0; side < 2; ++side) {
        const std::uint64_t pawns = pawnsOf(position, side);
        const int pieces = count(piecesOf(position, side));
        if ((pawns & homePawns_[side]) != homePawns_[side] || count(pawns) < pawnCount_[side] || pieces < pieces_[side])
            return Verdict::Gone;
        same = same && pawns == pawns_[side] && pieces == pieces_[side];
    }
    // The key is computed only when both sides' pawns and counts already match the target.
    return same && chess::polyglotKey(position) == key_ ? Verdict::There : Verdict::NotYet;
}

std::optional<Position> positionAfter(std::string_view moves, std::string* error)
{
    // Appends " *" as a result so the moves read as a whole game's text.
    const chess::Game game = chess::readGame(std::string(moves) + " *");
    if (game.error) {
        if (error)
            *error = game.error->message;
        return std::nullopt;
    }
    // The main line's last node holds the position after the final move; when no moves are given,
    // it is the start.
    return game.nodes[std::size_t(game.mainLine().back())].position;
}

}  // namespace positions
