// Forsyth-Edwards notation in and out.
#include "lib/chess/Position.h"

#include <charconv>

namespace chess {

namespace {

// Indexed by PieceKind, with a blank at 0 for no piece.
constexpr std::string_view kPieceLetters = " pnbrqk";

char letterOf(Piece piece)
{
    const char letter = kPieceLetters[std::size_t(piece.kind)];
    // Capitals by shifting: 'n' - 'a' + 'A' is 'N'.
    return piece.colour == Colour::White ? char(letter - 'a' + 'A') : letter;
}

const char* colourName(Colour colour)
{
    return colour == Colour::White ? "White" : "Black";
}

// Splits off the next blank-separated field; empty at the end.
std::string_view nextField(std::string_view& text)
{
    // Skips leading blanks, takes up to the next blank and drops all it used from `text`, so calls
    // walk the fields in turn; missing fields come back empty.
    std::size_t start = 0;
    while (start < text.size() &&
           (text[start] == ' ' || text[start] == '\t' || text[start] == '\r' || text[start] == '\n'))
        ++start;
    std::size_t end = start;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\r' && text[end] != '\n')
        ++end;
    const std::string_view field = text.substr(start, end - start);
    text.remove_prefix(end);
    return field;
}

bool readCounter(std::string_view field, int minimum, std::uint16_t& value)
{
    int number = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), number);
    // from_chars must use the whole field, so "12x" fails. The cap of 65535 keeps the value in a
    // uint16_t.
    if (ec != std::errc() || end != field.data() + field.size() || number < minimum || number > 65535)
        return false;
    value = std::uint16_t(number);
    return true;
}

}  // namespace

// Reads FEN into a position a field at a time; each step gives the reason for
// a refusal, or nothing.
class FenReader {
public:
    std::optional<std::string> placement(std::string_view field);
    std::optional<std::string> side(std::string_view field);
    std::optional<std::string> castling(std::string_view field);
    std::optional<std::string> enPassant(std::string_view field);
    std::optional<std::string> counters(std::string_view halfmoves, std::string_view fullmoves);

    // Filled in over the steps, which must run in order: castling needs the kings that placement
    // put, and the en passant step needs the side.
    Position position;
};

std::optional<std::string> FenReader::placement(std::string_view field)
{
    if (field.empty())
        return "empty FEN";
    int file = 0;
    // Squares come from rank 8 down and from file a rightwards, as FEN writes them.
    int rank = 7;
    int count[2] = {0, 0};
    int pawns[2] = {0, 0};
    int kings[2] = {0, 0};
    const auto onRank = [&rank](const char* what) { return "rank " + std::to_string(rank + 1) + what; };
    for (char c : field) {
        if (c == '/') {
            // A '/' needs a full rank; one after rank 1 is a ninth rank.
            if (file != 8)
                return onRank(" has ") + std::to_string(file) + " squares, not 8";
            if (rank == 0)
                return std::string("more than 8 ranks");
            file = 0;
            --rank;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
            if (file > 8)
                return onRank(" has more than 8 squares");
        } else if (c == '9') {
            return onRank(" has more than 8 squares");
        } else if (c == '0') {
            return onRank(": '0' counts no squares");
        } else {
            // c | 0x20 lowercases a letter, and its index in kPieceLetters is its PieceKind. The
            // blank at index 0 and anything that is not a letter are refused.
            const std::size_t kind = kPieceLetters.find(char(c | 0x20));
            if (kind == std::string_view::npos || kind == 0 || !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
                return std::string("unknown piece letter '") + c + "'";
            // Checked before the write, so no piece lands beyond the h-file.
            if (file >= 8)
                return onRank(" has more than 8 squares");
            const Colour colour = (c >= 'a' && c <= 'z') ? Colour::Black : Colour::White;
            const Piece piece{PieceKind(kind), colour};
            // Refused as soon as read, which fixes which pawn the message names.
            if (piece.kind == PieceKind::Pawn && (rank == 0 || rank == 7))
                return std::string(colourName(colour)) + " pawn on the " + (rank == 0 ? "first" : "last") + " rank (" +
                       squareName(squareAt(file, rank)) + ")";
            ++count[int(colour)];
            pawns[int(colour)] += piece.kind == PieceKind::Pawn;
            kings[int(colour)] += piece.kind == PieceKind::King;
            // put also records the king squares that the castling step needs.
            position.put(squareAt(file++, rank), piece);
        }
    }
    // "8/8" ends on rank 6 with 8 files and so reports 2 ranks.
    if (file != 8 || rank != 0)
        return "the placement has " + std::to_string(8 - rank) + " ranks, the last of " + std::to_string(file) +
               " squares; 8 ranks of 8 squares expected";
    for (Colour colour : {Colour::White, Colour::Black}) {
        const std::string name = colourName(colour);
        if (kings[int(colour)] != 1)
            return kings[int(colour)] ? name + " has more than one king" : name + " has no king";
        if (count[int(colour)] > 16)
            return name + " has " + std::to_string(count[int(colour)]) + " pieces, more than 16";
        if (pawns[int(colour)] > 8)
            return name + " has " + std::to_string(pawns[int(colour)]) + " pawns, more than 8";
    }
    return std::nullopt;
}

std::optional<std::string> FenReader::side(std::string_view field)
{
    if (field != "w" && field != "b")
        return field.empty() ? "no side to move" : "side to move '" + std::string(field) + "' is not w or b";
    position.side_ = field == "w" ? 0 : 1;
    return std::nullopt;
}

std::optional<std::string> FenReader::castling(std::string_view field)
{
    if (field.empty() || field == "-")
        return std::nullopt;
    for (const char c : field) {
        // Capital letters give White's rights, small letters Black's.
        const bool white = (c >= 'A' && c <= 'H') || c == 'K' || c == 'Q';
        const bool black = (c >= 'a' && c <= 'h') || c == 'k' || c == 'q';
        if (!white && !black)
            return "castling field '" + std::string(field) + "' holds other letters than KQkq and the files A-H, a-h";
        const Colour colour = white ? Colour::White : Colour::Black;
        const int rank = white ? 0 : 7;
        const Square king = position.kingSquare(colour);
        if (king == kNoSquare || rankOf(king) != rank)
            return std::string("castling right ") + c + " without a " + (white ? "white" : "black") +
                   " king on its first rank";
        // K and Q name the outermost rook on their side (X-FEN); a letter names the rook's file.
        const Piece rook{PieceKind::Rook, colour};
        Square rookSquare = kNoSquare;
        const char letter = char(c | 0x20);
        if (letter == 'k' || letter == 'q') {
            const int step = letter == 'k' ? -1 : 1;
            // K and Q scan from the corner towards the king; the first rook met is the outermost
            // one. A file letter names its rook directly, but not the king's own file.
            for (int file = letter == 'k' ? 7 : 0; file != fileOf(king) && rookSquare == kNoSquare; file += step)
                if (position.at(squareAt(file, rank)) == rook)
                    rookSquare = squareAt(file, rank);
        } else if (position.at(squareAt(letter - 'a', rank)) == rook && letter - 'a' != fileOf(king)) {
            rookSquare = squareAt(letter - 'a', rank);
        }
        if (rookSquare == kNoSquare)
            return std::string("castling right ") + c + " without its rook";
        // The side comes from where the rook stands: with the king on e1, 'B' means a rook on b1
        // and the queen side.
        const bool kingSide = fileOf(rookSquare) > fileOf(king);
        position.castling_ |= Position::castlingBit(colour, kingSide);
        position.castleRooks_[std::size_t(Position::castlingIndex(colour, kingSide))] = std::int8_t(rookSquare);
        // Castling as in chess needs the king on e and the rooks in the corners.
        if (fileOf(king) != 4 || fileOf(rookSquare) != (kingSide ? 7 : 0))
            position.chess960_ = true;
    }
    return std::nullopt;
}

std::optional<std::string> FenReader::enPassant(std::string_view field)
{
    if (field.empty() || field == "-")
        return std::nullopt;
    // With White to move the square must be on the sixth rank (index 5).
    const int epRank = position.side_ == 0 ? 5 : 2;
    if (field.size() != 2 || !onBoard(field[0] - 'a', field[1] - '1'))
        return "en passant square '" + std::string(field) + "' is not a square";
    const Square square = squareAt(field[0] - 'a', field[1] - '1');
    const int behind = position.side_ == 0 ? -8 : 8;
    const Piece pawn{PieceKind::Pawn, opponent(position.sideToMove())};
    // The square must be empty with the opponent's pawn in front of it; no capturing pawn is asked
    // for.
    if (rankOf(square) != epRank || !position.at(square).empty() || position.at(square + behind) != pawn)
        return "en passant square " + std::string(field) + " does not follow a pawn's double step";
    position.enPassant_ = std::int8_t(square);
    return std::nullopt;
}

std::optional<std::string> FenReader::counters(std::string_view halfmoves, std::string_view fullmoves)
{
    // Missing counters keep 0 and 1; a move number of 0 is read and then made 1.
    if (!halfmoves.empty() && !readCounter(halfmoves, 0, position.halfmoveClock_))
        return "half-move clock '" + std::string(halfmoves) + "' is not a number";
    if (!fullmoves.empty() && !readCounter(fullmoves, 0, position.fullmoveNumber_))
        return "move number '" + std::string(fullmoves) + "' is not a number";
    if (position.fullmoveNumber_ == 0)
        position.fullmoveNumber_ = 1;
    return std::nullopt;
}

std::optional<Position> Position::fromFen(std::string_view text, std::string* error, bool chess960)
{
    const auto fail = [error](std::string message) -> std::optional<Position> {
        if (error)
            *error = std::move(message);
        return std::nullopt;
    };
    FenReader reader;
    reader.position.chess960_ = chess960;
    const std::string_view placement = nextField(text);
    const std::string_view side = nextField(text);
    const std::string_view castling = nextField(text);
    const std::string_view enPassant = nextField(text);
    const std::string_view halfmoves = nextField(text);
    const std::string_view fullmoves = nextField(text);
    // Each step runs only while there is no refusal yet, so the first reason found is the one
    // reported.
    std::optional<std::string> refusal = reader.placement(placement);
    refusal = refusal ? refusal : reader.side(side);
    refusal = refusal ? refusal : reader.castling(castling);
    refusal = refusal ? refusal : reader.enPassant(enPassant);
    refusal = refusal ? refusal : reader.counters(halfmoves, fullmoves);
    if (refusal)
        return fail(*refusal);
    // A seventh field is refused.
    if (!nextField(text).empty())
        return fail("text after the move number");
    const Position& position = reader.position;
    // Checked last, once the side and all the pieces are set.
    if (position.inCheck(opponent(position.sideToMove())))
        return fail(std::string(colourName(opponent(position.sideToMove()))) + " is in check but not to move");
    return position;
}

std::string Position::placement() const
{
    std::string text;
    text.reserve(72);
    // Runs of empty squares become one digit, written before the next piece or at the rank's end.
    // Rook a1 and king e1 alone give "R3K3".
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const Piece piece = at(squareAt(file, rank));
            if (piece.empty()) {
                ++empty;
                continue;
            }
            if (empty)
                text += char('0' + empty);
            empty = 0;
            text += letterOf(piece);
        }
        if (empty)
            text += char('0' + empty);
        if (rank)
            text += '/';
    }
    return text;
}

std::string Position::fen() const
{
    std::string text = placement();
    text += side_ == 0 ? " w " : " b ";
    if (!castling_)
        text += '-';
    // Rights are written in KQkq order, by bit.
    for (int right = 0; right < 4; ++right) {
        if (!(castling_ & (1 << right)))
            continue;
        const bool white = right < 2, kingSide = right % 2 == 0;
        char letter = "KQkq"[right];
        // In Chess960 a rook that is not the outermost on its side is named by its file.
        if (chess960_) {
            const Square rook = castleRooks_[std::size_t(right)];
            const int step = kingSide ? 1 : -1;
            // Looks outward past the castling rook; another own rook there would be what K or Q
            // names, so the file is written instead. Rooks a1 and b1 with the queen-side right on
            // b1 give 'B'.
            for (int file = fileOf(rook) + step; file >= 0 && file < 8; file += step)
                if (at(squareAt(file, rankOf(rook))).is(PieceKind::Rook, white ? Colour::White : Colour::Black))
                    letter = char((white ? 'A' : 'a') + fileOf(rook));
        }
        text += letter;
    }
    text += ' ';
    text += enPassant_ == kNoSquare ? std::string("-") : squareName(enPassant_);
    text += ' ' + std::to_string(halfmoveClock_) + ' ' + std::to_string(fullmoveNumber_);
    return text;
}

}  // namespace chess
