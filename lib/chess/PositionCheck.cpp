/*
 * Finds the first reason a position cannot start a game, and checks in the same order as FEN
 * reading so that both give the same message. Each helper returns a message or nothing, and
 * whyIllegal stops at the first message. It works only through the position's queries, so
 * positions set up with put are covered too.
 */
#include "lib/chess/PositionCheck.h"

namespace chess {

namespace {

int count(std::uint64_t squares)
{
    // Counts the set bits, that is, the squares in the set (a GCC and Clang builtin).
    return __builtin_popcountll(squares);
}

const char* colourName(Colour colour)
{
    return colour == Colour::White ? "White" : "Black";
}

// A pawn on the first or last rank, the first as FEN writes the board: from a8 on.
std::optional<std::string> whyPawnAstray(const Position& position)
{
    // Rank 8 is scanned first, from the a-file, because FEN reading meets squares in that order
    // and so names the same pawn.
    for (const int rank : {7, 0})
        for (int file = 0; file < 8; ++file) {
            const Square square = squareAt(file, rank);
            const Piece piece = position.at(square);
            if (piece.kind == PieceKind::Pawn)
                return std::string(colourName(piece.colour)) + " pawn on the " + (rank == 0 ? "first" : "last") +
                       " rank (" + squareName(square) + ")";
        }
    return std::nullopt;
}

std::optional<std::string> whyPiecesWrong(const Position& position, Colour colour)
{
    const std::string name = colourName(colour);
    const int kings = count(position.squaresOf(PieceKind::King, colour));
    // The king count comes first, then pieces, then pawns, all of White before Black, as FEN
    // reading does.
    if (kings != 1)
        return kings ? name + " has more than one king" : name + " has no king";
    int pieces = 0;
    for (int kind = int(PieceKind::Pawn); kind <= int(PieceKind::King); ++kind)
        pieces += count(position.squaresOf(PieceKind(kind), colour));
    if (pieces > 16)
        return name + " has " + std::to_string(pieces) + " pieces, more than 16";
    const int pawns = count(position.squaresOf(PieceKind::Pawn, colour));
    if (pawns > 8)
        return name + " has " + std::to_string(pawns) + " pawns, more than 8";
    return std::nullopt;
}

std::optional<std::string> whyCastlingWrong(const Position& position, Colour colour, bool kingSide)
{
    if (!position.canCastle(colour, kingSide))
        return std::nullopt;
    const char letter = colour == Colour::White ? (kingSide ? 'K' : 'Q') : (kingSide ? 'k' : 'q');
    const std::string right = std::string("castling right ") + letter;
    const int rank = colour == Colour::White ? 0 : 7;
    const Square king = position.kingSquare(colour);
    const std::string kingName = colour == Colour::White ? "white king" : "black king";
    if (rankOf(king) != rank)
        return right + " without a " + kingName + " on its first rank";
    // In chess a castling right needs the king on the e-file (file 4).
    if (!position.isChess960() && fileOf(king) != 4)
        return right + " without the " + kingName + " on " + squareName(squareAt(4, rank));
    const Square rook = position.castlingRook(colour, kingSide);
    // In chess the rook stands in its corner; in Chess960 anywhere on its side of the king.
    if (!position.at(rook).is(PieceKind::Rook, colour) || rankOf(rook) != rank ||
        (fileOf(rook) > fileOf(king)) != kingSide || (!position.isChess960() && fileOf(rook) != (kingSide ? 7 : 0)))
        return right + " without its rook";
    return std::nullopt;
}

std::optional<std::string> whyEnPassantWrong(const Position& position)
{
    const Square square = position.enPassant();
    if (square == kNoSquare)
        return std::nullopt;
    // The pawn that stepped stands in front of the square and left the one behind it empty.
    const bool whiteToMove = position.sideToMove() == Colour::White;
    // With White to move, Black's double step e7-e5 leaves e6 (44): the pawn stands on 44 - 8 = 36
    // and e7 (52) is empty.
    const int ahead = whiteToMove ? -8 : 8;
    const Piece pawn{PieceKind::Pawn, opponent(position.sideToMove())};
    if (rankOf(square) != (whiteToMove ? 5 : 2) || !position.at(square).empty() ||
        position.at(square + ahead) != pawn || !position.at(square - ahead).empty())
        return "en passant square " + squareName(square) + " does not follow a pawn's double step";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> whyIllegal(const Position& position)
{
    // In the order FEN reading finds them, so that both say the same of one position.
    if (auto why = whyPawnAstray(position))
        return why;
    for (const Colour colour : {Colour::White, Colour::Black})
        if (auto why = whyPiecesWrong(position, colour))
            return why;
    for (const Colour colour : {Colour::White, Colour::Black})
        for (const bool kingSide : {true, false})
            if (auto why = whyCastlingWrong(position, colour, kingSide))
                return why;
    if (auto why = whyEnPassantWrong(position))
        return why;
    const Colour waiting = opponent(position.sideToMove());
    // If the side not to move is in check, the side to move could take the king.
    if (position.inCheck(waiting))
        return std::string(colourName(waiting)) + " is in check but not to move";
    return std::nullopt;
}

}  // namespace chess
