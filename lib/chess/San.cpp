/*
 * Turns SAN text into a Move of a given position, and writes a legal Move back as SAN. Reading
 * strips trailing marks, settles null moves and castling, then peels the promotion piece, the
 * destination and any written origin off the end of the text. A full origin square goes to
 * squareToSquare; otherwise originsOf lists the squares a piece of the named kind could come from,
 * and the written file, rank and king safety must leave exactly one. Writing reuses the same
 * origins list in writeSan to pick the least disambiguation, and toSan adds '+' or '#'. Every
 * failure goes through fail, which fills `error` only when one is given.
 */
#include "lib/chess/San.h"

#include "lib/chess/SanReading.h"

#include "lib/chess/Tables.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace chess {

using tables::kTables;

namespace {

// Squares a piece of the side to move could come from to reach `to` by the
// pieces' rules (the king's safety aside). At most 10 pieces share a kind.
struct Origins {
    std::array<Square, 16> squares{};
    int count = 0;
    void add(Square square) { squares[std::size_t(count++)] = square; }
};

// Returns an empty list when `to` holds a piece of the side to move. Pawns are traced backwards
// from `to`: one step or, when the square between is empty, two steps to reach rank index 3
// (White) or 4 (Black); the diagonal squares count only for a capture or the en passant square.
Origins originsOf(const Position& position, PieceKind kind, Square to)
{
    Origins origins;
    const Colour us = position.sideToMove();
    const std::uint8_t own = Position::codeOf(kind, us);
    const std::uint8_t target = position.codeAt(to);
    if (target && Position::pieceOfCode(target).colour == us)
        return origins;
    switch (kind) {
    case PieceKind::Pawn: {
        const int forward = us == Colour::White ? 8 : -8;
        // For White going to e4 (28), `behind` is e3 (20) and the double step's origin is e2 (12).
        const Square behind = to - forward;
        // A destination on a pawn's own first rank has no square behind it on the board, so no
        // pawn can reach it.
        if (behind < 0 || behind > 63)
            break;
        if (!target) {
            if (position.codeAt(behind) == own) {
                origins.add(behind);
            } else if (!position.codeAt(behind) && rankOf(to) == (us == Colour::White ? 3 : 4) &&
                       position.codeAt(behind - forward) == own) {
                origins.add(behind - forward);
            }
        }
        if (target || to == position.enPassant()) {
            // The file tests stop `behind - 1` and `behind + 1` from wrapping onto the other edge
            // of the board.
            if (fileOf(to) > 0 && position.codeAt(behind - 1) == own)
                origins.add(behind - 1);
            if (fileOf(to) < 7 && position.codeAt(behind + 1) == own)
                origins.add(behind + 1);
        }
        break;
    }
    case PieceKind::Knight:
    case PieceKind::King:
        // A knight or king move reversed is a move of the same kind, so the squares reached from
        // `to` that hold such a piece are its origins; the loop takes the lowest set bit and then
        // clears it.
        for (std::uint64_t from = (kind == PieceKind::Knight ? kTables.knightMask[to] : kTables.kingMask[to]) &
                                  position.squaresOf(kind, us);
             from; from &= from - 1)
            origins.add(__builtin_ctzll(from));
        break;
    case PieceKind::Bishop:
    case PieceKind::Rook:
    case PieceKind::Queen: {
        const std::uint64_t pieces = position.squaresOf(kind, us);
        const int first = kind == PieceKind::Bishop ? 4 : 0;
        const int last = kind == PieceKind::Rook ? 4 : 8;
        for (int d = first; d < last; ++d) {
            // The ray runs outward from `to`. With a rook on a1, a pawn on a2 and `to` on a4,
            // direction 3 covers a3, a2 and a1, the nearest occupied square is a2, and the rook is
            // not an origin.
            const std::uint64_t ray = kTables.rayMask[to][d];
            if (!(ray & pieces))
                continue;
            // Only the nearest piece on the ray can come.
            const int nearest = tables::nearestOnRay(ray & position.occupied(), d);
            if ((pieces >> nearest) & 1)
                origins.add(nearest);
        }
        break;
    }
    case PieceKind::None:
        break;
    }
    return origins;
}

const char* kindName(PieceKind kind)
{
    static const char* const names[] = {"", "pawn", "knight", "bishop", "rook", "queen", "king"};
    return names[int(kind)];
}

// Only capital letters name a piece, so a file letter or a pawn gives None.
PieceKind kindOfLetter(char letter)
{
    switch (letter) {
    case 'N':
        return PieceKind::Knight;
    case 'B':
        return PieceKind::Bishop;
    case 'R':
        return PieceKind::Rook;
    case 'Q':
        return PieceKind::Queen;
    case 'K':
        return PieceKind::King;
    default:
        return PieceKind::None;
    }
}

bool isFile(char c)
{
    return c >= 'a' && c <= 'h';
}
bool isRank(char c)
{
    return c >= '1' && c <= '8';
}

std::optional<Move> fail(std::string* error, std::string message)
{
    if (error)
        *error = std::move(message);
    return std::nullopt;
}

// Loops because marks and the en passant note can follow each other: for "exd6e.p.+" the '+' goes
// first, then "e.p.", then '6' ends the loop. '.' and 'p' are in the set only to let those endings
// in, and "ep" is cut only after a rank digit.
std::string_view withoutMarks(std::string_view text)
{
    for (;;) {
        if (text.empty() || !std::strchr("+#!?.p", text.back()))
            return text;
        while (!text.empty() && (text.back() == '+' || text.back() == '#' || text.back() == '!' || text.back() == '?'))
            text.remove_suffix(1);
        if (text.size() > 4 && text.substr(text.size() - 4) == "e.p.")
            text.remove_suffix(4);
        else if (text.size() > 4 && text.substr(text.size() - 2) == "ep" && isRank(text[text.size() - 3]))
            text.remove_suffix(2);
        else
            return text;
    }
}

// Tests the conditions in a fixed order and reports the first that fails; the final king-safety
// test covers the king's square of arrival.
std::optional<Move> castle(const Position& position, bool kingSide, std::string_view text, std::string* error)
{
    const Colour us = position.sideToMove();
    const Move move = position.castlingMove(us, kingSide);
    std::string why;
    if (!position.canCastle(us, kingSide) || move.from == kNoSquare ||
        !position.at(position.castlingRook(us, kingSide)).is(PieceKind::Rook, us))
        why = "no castling right";
    else if (position.inCheck())
        why = "the king is in check";
    else if (!position.castlingPathEmpty(us, kingSide))
        why = "a piece stands between king and rook";
    else if (position.castlingPassesAttack(us, kingSide))
        why = "the king would pass an attacked square";
    else if (!position.keepsKingSafe(move))
        why = "the king would stand in check";
    if (why.empty())
        return move;
    return fail(error, std::string(text) + ": " + why);
}

// SAN without its check mark, from the squares the piece's rivals could come from.
void writeSan(const Position& position, const Move& move, const Origins& origins, std::string& san)
{
    san.clear();
    const PieceKind kind = position.at(move.from).kind;
    const bool capture = position.codeAt(move.to) != 0;
    // A pawn's file is written only when it changes file, that is on a capture, and a promotion
    // with no piece given is written as a queen.
    if (kind == PieceKind::Pawn) {
        if (fileOf(move.from) != fileOf(move.to)) {
            san += char('a' + fileOf(move.from));
            san += 'x';
        }
        san += char('a' + fileOf(move.to));
        san += char('1' + rankOf(move.to));
        if (rankOf(move.to) == 0 || rankOf(move.to) == 7) {
            san += '=';
            san += pieceLetter(move.promotion == PieceKind::None ? PieceKind::Queen : move.promotion);
        }
        return;
    }
    san += pieceLetter(kind);
    bool other = false;
    bool sameFile = false;
    bool sameRank = false;
    // Rivals are the other origins whose move would also keep the king safe, so a pinned piece
    // forces no disambiguation.
    for (int i = 0; i < origins.count; ++i) {
        const Square from = origins.squares[std::size_t(i)];
        if (from == move.from || !position.keepsKingSafe(Move{from, move.to}))
            continue;
        other = true;
        sameFile |= fileOf(from) == fileOf(move.from);
        sameRank |= rankOf(from) == rankOf(move.from);
    }
    // The file is enough unless a rival shares it; then the rank is written, plus the file if
    // another rival shares the rank. Knights on b1 and f1 going to d2 give "Nbd2"; rooks on a1 and
    // a5 going to a3 give "R1a3".
    if (other && (!sameFile || sameRank))
        san += char('a' + fileOf(move.from));
    if (other && sameFile)
        san += char('1' + rankOf(move.from));
    if (capture)
        san += 'x';
    san += char('a' + fileOf(move.to));
    san += char('1' + rankOf(move.to));
}

// A move written as its two squares, as engines and some tools write them.
// `named` is the piece letter written before it, if any.
std::optional<Move> squareToSquare(const Position& position, Square from, Square to, PieceKind named,
                                   PieceKind promotion, std::string_view text, std::string* error, std::string* san)
{
    // Checks, failing with the first message that applies: the side to move has a piece on `from`,
    // it matches any written letter, castling, the promotion rules, the piece can reach `to` by
    // its rules, and last the king's safety.
    const Colour us = position.sideToMove();
    const Piece piece = position.at(from);
    const std::string move(text);
    if (piece.empty() || piece.colour != us)
        return fail(error, move + ": no " + (us == Colour::White ? "white" : "black") + " piece on " + squareName(from));
    if (named != PieceKind::None && piece.kind != named)
        return fail(error, move + ": the piece on " + squareName(from) + " is a " + kindName(piece.kind));
    if (piece.kind == PieceKind::King && position.isCastling(Move{from, to})) {
        // A king move that isCastling accepts, such as "e1g1", gets the same checks as "O-O"; the
        // king moving to a higher square marks the king side.
        const bool kingSide = to > from;
        auto castling = castle(position, kingSide, text, error);
        if (castling && san)
            *san = kingSide ? "O-O" : "O-O-O";
        return castling;
    }
    const bool promotes = piece.kind == PieceKind::Pawn && rankOf(to) == (us == Colour::White ? 7 : 0);
    if (promotion != PieceKind::None && !promotes)
        return fail(error, move + ": only a pawn reaching the last rank promotes");
    if (promotes && promotion == PieceKind::None)
        return fail(error, move + ": a pawn reaching the last rank must name its promotion piece");
    const Origins origins = originsOf(position, piece.kind, to);
    if (std::find(origins.squares.begin(), origins.squares.begin() + origins.count, from) ==
        origins.squares.begin() + origins.count)
        return fail(error, move + ": the " + kindName(piece.kind) + " on " + squareName(from) + " cannot move to " +
                               squareName(to));
    const Move found{from, to, promotion};
    if (!position.keepsKingSafe(found))
        return fail(error, move + " leaves the king in check");
    if (san)
        writeSan(position, found, origins, *san);
    return found;
}

}  // namespace

std::optional<Move> parseSan(const Position& position, std::string_view text, std::string* error)
{
    return detail::readSan(position, text, error, nullptr);
}

std::optional<Move> detail::readSan(const Position& position, std::string_view text, std::string* error,
                                    std::string* san)
{
    std::string_view s = withoutMarks(text);
    const char first = s.empty() ? '\0' : s.front();
    // The test of the first character spares the string comparisons for ordinary moves.
    if ((first == '-' || first == 'Z') && (s == "--" || s == "Z0")) {
        if (san)
            *san = "--";
        return Move::null();
    }
    const bool kingSide = (first == 'O' || first == '0') && (s == "O-O" || s == "0-0");
    if (kingSide || ((first == 'O' || first == '0') && (s == "O-O-O" || s == "0-0-0"))) {
        auto move = castle(position, kingSide, s, error);
        if (move && san)
            *san = kingSide ? "O-O" : "O-O-O";
        return move;
    }
    if (s.empty())
        return fail(error, "'" + std::string(text) + "' is not a move");

    PieceKind kind = PieceKind::Pawn;
    // A leading N, B, R, Q or K names the piece; otherwise the text must start with a file letter,
    // for a pawn or a long algebraic move.
    const bool named = kindOfLetter(s.front()) != PieceKind::None;
    if (named) {
        kind = kindOfLetter(s.front());
        s.remove_prefix(1);
    } else if (!isFile(s.front())) {
        return fail(error, "'" + std::string(text) + "' is not a move");
    }

    // Engines write the promotion piece in lower case ("e7e8q", "d8=q"); SAN
    // otherwise ends in a rank, so a small letter after one can only be that.
    PieceKind promotion = PieceKind::None;
    const char last = s.empty() ? '\0' : s.back();
    // std::strchr also matches the terminating zero, hence the test of `last` itself. Requiring a
    // rank or '=' before the letter lets "e7e8q" and "d8=q" through.
    const bool smallPromotion = std::strchr("qrbn", last) && last && s.size() >= 3 &&
                                (s[s.size() - 2] == '=' || isRank(s[s.size() - 2]));
    if (smallPromotion || (kindOfLetter(last) != PieceKind::None && last != 'K')) {
        // A small letter is turned into its capital before kindOfLetter, and a '=' before it is
        // dropped too.
        promotion = kindOfLetter(smallPromotion ? char(last - 'a' + 'A') : last);
        s.remove_suffix(1);
        if (!s.empty() && s.back() == '=')
            s.remove_suffix(1);
    } else if (s.size() >= 2 && s[s.size() - 2] == '=') {
        return fail(error, "'" + std::string(text) + "': no such promotion piece");
    }

    // What is left: [origin file][origin rank][x or -]destination.
    if (s.size() < 2 || !isFile(s[s.size() - 2]) || !isRank(s.back()))
        return fail(error, "'" + std::string(text) + "' is not a move");
    const Square to = squareAt(s[s.size() - 2] - 'a', s.back() - '1');
    s.remove_suffix(2);
    if (!s.empty() && (s.back() == 'x' || s.back() == '-' || s.back() == ':'))
        s.remove_suffix(1);
    int fromFile = -1;
    int fromRank = -1;
    // What precedes the destination may be an origin file, an origin rank or both, in that order;
    // "Nbd2" gives file 1 only, and anything left over makes the text no move.
    if (!s.empty() && isFile(s.front())) {
        fromFile = s.front() - 'a';
        s.remove_prefix(1);
    }
    if (!s.empty() && isRank(s.front())) {
        fromRank = s.front() - '1';
        s.remove_prefix(1);
    }
    if (!s.empty())
        return fail(error, "'" + std::string(text) + "' is not a move");
    // Both squares given ("g1f3", "Ng1-f3", "e1g1"): the piece is the one standing there.
    if (fromFile >= 0 && fromRank >= 0)
        return squareToSquare(position, squareAt(fromFile, fromRank), to, named ? kind : PieceKind::None, promotion,
                              text, error, san);

    const Origins origins = originsOf(position, kind, to);
    const int lastRank = position.sideToMove() == Colour::White ? 7 : 0;
    const bool promotes = kind == PieceKind::Pawn && rankOf(to) == lastRank;
    if (promotion != PieceKind::None && !promotes)
        return fail(error, std::string(text) + ": only a pawn reaching the last rank promotes");
    if (promotes && promotion == PieceKind::None)
        return fail(error, std::string(text) + ": a pawn reaching the last rank must name its promotion piece");

    Move found;
    int fitting = 0;
    int legal = 0;
    std::string alternatives;
    for (int i = 0; i < origins.count; ++i) {
        const Square from = origins.squares[std::size_t(i)];
        if ((fromFile >= 0 && fileOf(from) != fromFile) || (fromRank >= 0 && rankOf(from) != fromRank))
            continue;
        // A pawn written without its file moves straight ahead; with another file it captures.
        if (kind == PieceKind::Pawn && (fromFile < 0 ? fileOf(from) != fileOf(to) : false))
            continue;
        // `fitting` counts origins that match the text before king safety, to tell "leaves the
        // king in check" apart from "no piece can move".
        ++fitting;
        const Move move{from, to, promotion};
        if (!position.keepsKingSafe(move))
            continue;
        // From the second legal origin on, the earlier and the new move are listed in SAN for the
        // "ambiguous" message, built only when `error` is given.
        if (legal++ > 0) {
            if (error) {
                if (alternatives.empty())
                    alternatives = toSan(position, found);
                alternatives += " or " + toSan(position, move);
            }
        }
        found = move;
    }
    if (legal == 1) {
        if (san)
            writeSan(position, found, origins, *san);
        return found;
    }
    if (legal > 1)
        return fail(error, "ambiguous: " + alternatives);
    if (fitting > 0)
        return fail(error, std::string(text) + " leaves the king in check");
    return fail(error, std::string("no ") + kindName(kind) + " can move to " + squareName(to));
}

std::string toSan(const Position& position, const Move& move)
{
    // Works out the next position itself; the three-argument form avoids that when it is at hand.
    return toSan(position, move, position.after(move));
}

std::string toSan(const Position& position, const Move& move, const Position& next)
{
    if (move.isNull())
        return "--";
    std::string san;
    san.reserve(8);
    const Piece piece = position.at(move.from);
    if (piece.kind == PieceKind::King && position.isCastling(move))
        san = move.to > move.from ? "O-O" : "O-O-O";
    else
        writeSan(position, move, originsOf(position, piece.kind, move.to), san);
    // A check with no legal answer is mate, written "#"; otherwise "+".
    if (next.inCheck())
        san += next.hasLegalMove() ? '+' : '#';
    return san;
}

}  // namespace chess
