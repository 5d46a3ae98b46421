/*
 * Keeps a 64-square board (a1 = 0), the side to move, four castling flags and an en passant
 * square. fromFen builds a position from text and placement writes the board back out. apply
 * updates every field for one move, in an order that matters: the en passant capture is made
 * before the en passant square is replaced. attacked searches outward from the target square
 * instead of over all pieces, and inCheck uses it on the king's square.
 */
#include "Position.h"

#include <cstdlib>
#include <sstream>

namespace {

// Index equals the PieceKind value; index 0 stands for None.
constexpr char kPieceLetters[] = " pnbrqk";

std::optional<Piece> pieceOfLetter(char letter)
{
    for (int kind = 1; kind <= 6; ++kind) {
        if (letter == kPieceLetters[kind])
            return Piece{PieceKind(kind), Colour::Black};
        // Shifting a lower-case letter into upper case gives the White letter, for example 'n'
        // becomes 'N'.
        if (letter == kPieceLetters[kind] - 'a' + 'A')
            return Piece{PieceKind(kind), Colour::White};
    }
    return std::nullopt;
}

char letterOf(Piece piece)
{
    const char letter = kPieceLetters[int(piece.kind)];
    return piece.colour == Colour::White ? char(letter - 'a' + 'A') : letter;
}


} // namespace

Position Position::starting()
{
    // The starting text is well formed, so the optional always holds a value here.
    return *fromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
}

std::optional<Position> Position::fromFen(const std::string& fen)
{
    std::istringstream fields(fen);
    std::string placement, side, castling = "-", enPassant = "-";
    // Only placement and side are required. Castling and en passant keep "-" when absent, and move
    // counters are never read.
    if (!(fields >> placement >> side))
        return std::nullopt;
    fields >> castling >> enPassant;

    Position position;
    int file = 0;
    int rank = 7;
    for (char c : placement) {
        if (c == '/') {
            // A '/' is accepted only after exactly eight files, and never once rank 1 is done.
            if (file != 8 || rank == 0)
                return std::nullopt;
            file = 0;
            --rank;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
            // For example, "pppp5" reaches file 9 and is refused.
            if (file > 8)
                return std::nullopt;
        } else if (const auto piece = pieceOfLetter(c); piece && file < 8) {
            position.board_[squareAt(file++, rank)] = *piece;
        } else {
            return std::nullopt;
        }
    }
    // The text must end right after the eighth file of rank 1, so exactly eight ranks are
    // required.
    if (file != 8 || rank != 0)
        return std::nullopt;

    if (side != "w" && side != "b")
        return std::nullopt;
    position.sideToMove_ = side == "w" ? Colour::White : Colour::Black;

    // Repeated letters set the same flag again, and a '-' is accepted anywhere in the field.
    for (char c : castling) {
        switch (c) {
        case 'K': position.castling_[castlingIndex(Colour::White, true)] = true; break;
        case 'Q': position.castling_[castlingIndex(Colour::White, false)] = true; break;
        case 'k': position.castling_[castlingIndex(Colour::Black, true)] = true; break;
        case 'q': position.castling_[castlingIndex(Colour::Black, false)] = true; break;
        case '-': break;
        default: return std::nullopt;
        }
    }
    if (enPassant != "-") {
        // Any on-board square is accepted; its rank is not checked.
        if (enPassant.size() != 2 || !onBoard(enPassant[0] - 'a', enPassant[1] - '1'))
            return std::nullopt;
        position.enPassant_ = squareAt(enPassant[0] - 'a', enPassant[1] - '1');
    }
    return position;
}

// The indexes follow castlingIndex: White king side 0, White queen side 1, Black 2 and 3.
void Position::dropCastlingRightsAt(Square square)
{
    // A king or rook leaving its home square, or a rook taken there.
    switch (square) {
    case squareAt(4, 0): castling_[0] = castling_[1] = false; break;
    case squareAt(7, 0): castling_[0] = false; break;
    case squareAt(0, 0): castling_[1] = false; break;
    case squareAt(4, 7): castling_[2] = castling_[3] = false; break;
    case squareAt(7, 7): castling_[2] = false; break;
    case squareAt(0, 7): castling_[3] = false; break;
    default: break;
    }
}

void Position::apply(const Move& move)
{
    const Piece piece = board_[move.from];
    const int forward = piece.colour == Colour::White ? 1 : -1;

    // This is a diagonal pawn move onto the empty en passant square. The captured pawn stands one
    // rank behind the target, for example e5xd6 removes the pawn on d5.
    if (piece.kind == PieceKind::Pawn && move.to == enPassant_ && fileOf(move.from) != fileOf(move.to)
        && board_[move.to].empty())
        board_[squareAt(fileOf(move.to), rankOf(move.to) - forward)] = Piece{};

    // A two-file king step is taken as castling, and the rook hops to the square the king crossed:
    // for e1 to g1, h1 goes to f1.
    if (piece.kind == PieceKind::King && std::abs(fileOf(move.to) - fileOf(move.from)) == 2) {
        const bool kingSide = fileOf(move.to) > fileOf(move.from);
        const int rank = rankOf(move.from);
        const Square rookFrom = squareAt(kingSide ? 7 : 0, rank);
        const Square rookTo = squareAt(kingSide ? 5 : 3, rank);
        board_[rookTo] = board_[rookFrom];
        board_[rookFrom] = Piece{};
    }

    enPassant_ = -1;
    // A double step marks the square passed over, for example e2-e4 gives e3.
    if (piece.kind == PieceKind::Pawn && std::abs(rankOf(move.to) - rankOf(move.from)) == 2)
        enPassant_ = squareAt(fileOf(move.from), rankOf(move.from) + forward);

    // Overwriting the target square is how an ordinary capture happens.
    board_[move.to] = piece;
    board_[move.from] = Piece{};
    if (piece.kind == PieceKind::Pawn && (rankOf(move.to) == 0 || rankOf(move.to) == 7))
        board_[move.to].kind = move.promotion == PieceKind::None ? PieceKind::Queen : move.promotion;

    // The target is checked too, so a rook captured on its home square costs its owner that right.
    dropCastlingRightsAt(move.from);
    dropCastlingRightsAt(move.to);
    sideToMove_ = opponent(sideToMove_);
}

bool Position::attacked(Square square, Colour by) const
{
    const int file = fileOf(square);
    const int rank = rankOf(square);
    const auto holds = [&](int f, int r, PieceKind kind) {
        return onBoard(f, r) && board_[squareAt(f, r)].is(kind, by);
    };

    // Pawns of `by` attack from one rank behind the square as seen from their side: White pawns
    // hit e4 from d3 or f3.
    const int pawnRank = rank - (by == Colour::White ? 1 : -1);
    if (holds(file - 1, pawnRank, PieceKind::Pawn) || holds(file + 1, pawnRank, PieceKind::Pawn))
        return true;
    for (const auto& step : kKnightSteps)
        if (holds(file + step[0], rank + step[1], PieceKind::Knight))
            return true;
    for (const auto& step : kKingSteps)
        if (holds(file + step[0], rank + step[1], PieceKind::King))
            return true;

    // The eight king steps serve as ray directions. Straight rays look for rooks, diagonal ones
    // for bishops, and queens count on both. The first piece of either colour ends the ray.
    for (const auto& step : kKingSteps) {
        const bool straight = step[0] == 0 || step[1] == 0;
        for (int f = file + step[0], r = rank + step[1]; onBoard(f, r); f += step[0], r += step[1]) {
            const Piece piece = board_[squareAt(f, r)];
            if (piece.empty())
                continue;
            if (piece.colour == by
                && (piece.kind == PieceKind::Queen || piece.kind == (straight ? PieceKind::Rook : PieceKind::Bishop)))
                return true;
            break;
        }
    }
    return false;
}

Square Position::kingSquare(Colour colour) const
{
    for (Square square = 0; square < 64; ++square)
        if (board_[square].is(PieceKind::King, colour))
            return square;
    return -1;
}

bool Position::inCheck(Colour colour) const
{
    const Square king = kingSquare(colour);
    // A side with no king is never in check.
    return king >= 0 && attacked(king, opponent(colour));
}

std::string Position::placement() const
{
    std::string text;
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const Piece piece = board_[squareAt(file, rank)];
            if (piece.empty()) {
                ++empty;
                continue;
            }
            // The pending count of empty squares is written before the piece letter, so "p2P"
            // keeps its order.
            if (empty)
                text += char('0' + empty);
            empty = 0;
            text += letterOf(piece);
        }
        if (empty)
            text += char('0' + empty);
        // A '/' separates ranks, with none after rank 1.
        if (rank)
            text += '/';
    }
    return text;
}
