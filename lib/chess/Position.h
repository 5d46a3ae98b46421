#pragma once

#include "lib/chess/Move.h"
#include "lib/chess/Types.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace chess {

// A chess position: the pieces, the side to move, castling rights, the en
// passant square and the two move counters. In Chess960 the king and its
// rooks start on any files; there a castling move is written as the king
// taking its own rook, elsewhere as the king's two-square step. A plain value of about 150 bytes,
// so that a game can keep one per move. The pieces are kept twice: a board of
// 64 squares for looking up a square, and a set of squares per kind and per
// colour (bit n = square n) for finding attacks fast.
class Position {
public:
    // An empty board, White to move, no castling rights.
    Position();
    static Position starting();
    // From Forsyth-Edwards notation. The counters may be left out (0 and 1).
    // Nothing for a malformed or impossible text; `error` then says why.
    // Castling rights are KQkq, the files of the rooks (Shredder-FEN "HAha") or
    // both (X-FEN); `chess960` plays castling as Chess960 does even where the
    // pieces stand as in chess, as a game of that variant must.
    static std::optional<Position> fromFen(std::string_view text, std::string* error = nullptr,
                                           bool chess960 = false);
    // Full FEN, counters included; X-FEN castling rights in Chess960.
    std::string fen() const;
    // The piece-placement field of FEN ("rnbqkbnr/pppppppp/8/...").
    std::string placement() const;

    Piece at(Square square) const { return pieceOfCode(board_[square]); }
    // Sets up a square (for building positions; keeps nothing else in step).
    void put(Square square, Piece piece);
    Colour sideToMove() const { return Colour(side_); }
    // The square a pawn may capture en passant on, or kNoSquare.
    Square enPassant() const { return enPassant_; }
    bool canCastle(Colour colour, bool kingSide) const { return castling_ & castlingBit(colour, kingSide); }
    bool isChess960() const { return chess960_; }
    // Plays castling as Chess960 does (for a game of that variant from the usual start).
    void setChess960(bool on) { chess960_ = on; }
    // The square of the rook a castling right moves.
    Square castlingRook(Colour colour, bool kingSide) const { return castleRooks_[castlingIndex(colour, kingSide)]; }
    // The move that castles to this side, as this position writes it.
    Move castlingMove(Colour colour, bool kingSide) const;
    // Whether a move of the side to move castles: the king's two-square step,
    // or the king taking its own rook.
    bool isCastling(const Move& move) const;
    // For castling to this side: whether every square king and rook cross or
    // reach is free of other pieces, and whether the king would pass a square
    // the opponent attacks (its square of arrival is checked as every move's is).
    bool castlingPathEmpty(Colour colour, bool kingSide) const;
    bool castlingPassesAttack(Colour colour, bool kingSide) const;
    int halfmoveClock() const { return halfmoveClock_; }
    int fullmoveNumber() const { return fullmoveNumber_; }
    Square kingSquare(Colour colour) const { return kings_[int(colour)]; }  // kNoSquare without a king

    // Makes a move that is legal here, or the null move. A pawn reaching the
    // last rank without a promotion piece becomes a queen.
    void play(const Move& move);
    // The position after a move.
    Position after(const Move& move) const;

    bool attacked(Square square, Colour by) const;
    // Whether the side to move is in check.
    bool inCheck() const;
    bool inCheck(Colour colour) const;
    bool isCheckmate() const { return inCheck() && !hasLegalMove(); }
    bool isStalemate() const { return !inCheck() && !hasLegalMove(); }

    // Every legal move of the side to move; a promotion comes once per piece.
    std::vector<Move> legalMoves() const;
    bool hasLegalMove() const;
    bool isLegal(const Move& move) const;
    // Whether a move that follows the pieces' rules (pseudo-legal) leaves the
    // own king safe.
    bool keepsKingSafe(const Move& move) const;

    bool operator==(const Position& other) const;
    bool operator!=(const Position& other) const { return !(*this == other); }

    // Piece codes on the board: kind | colour << 3, 0 for an empty square.
    static constexpr std::uint8_t codeOf(PieceKind kind, Colour colour)
    {
        return std::uint8_t(int(kind) | int(colour) << 3);
    }
    static constexpr Piece pieceOfCode(std::uint8_t code) { return {PieceKind(code & 7), Colour(code >> 3)}; }
    std::uint8_t codeAt(Square square) const { return board_[square]; }
    // Squares holding pieces of a kind and colour, bit n for square n.
    std::uint64_t squaresOf(PieceKind kind, Colour colour) const { return kinds_[int(kind)] & colours_[int(colour)]; }
    std::uint64_t occupied() const { return colours_[0] | colours_[1]; }
    std::uint64_t squaresOf(Colour colour) const { return colours_[int(colour)]; }

private:
    friend class FenReader;
    static constexpr int castlingIndex(Colour colour, bool kingSide) { return int(colour) * 2 + (kingSide ? 0 : 1); }
    static constexpr std::uint8_t castlingBit(Colour colour, bool kingSide)
    {
        return std::uint8_t(1u << castlingIndex(colour, kingSide));
    }
    void playCastling(const Move& move);
    template <typename Visit>
    bool forEachPseudoMove(Visit&& visit) const;
    void place(Square square, std::uint8_t code);
    void clear(Square square);
    // Whether `by`'s pieces among `attackers` reach `square` over `occupied`.
    bool attackedOver(Square square, Colour by, std::uint64_t attackers, std::uint64_t occupied) const;

    std::array<std::uint8_t, 64> board_{};
    std::array<std::uint64_t, 2> colours_{};
    std::array<std::uint64_t, 7> kinds_{};  // by PieceKind; [0] unused
    std::uint8_t side_ = 0;
    std::uint8_t castling_ = 0;  // bit 0 White king side, 1 White queen side, 2 Black king side, 3 Black queen side
    bool chess960_ = false;
    std::array<std::int8_t, 4> castleRooks_{{7, 0, 63, 56}};  // by the bits of castling_
    std::int8_t enPassant_ = kNoSquare;
    std::array<std::int8_t, 2> kings_{{kNoSquare, kNoSquare}};
    std::uint16_t halfmoveClock_ = 0;
    std::uint16_t fullmoveNumber_ = 1;
};

}  // namespace chess
