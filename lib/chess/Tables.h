#pragma once
// Squares a piece reaches from each square, worked out once at compile time.

#include <cstdint>

namespace chess::tables {

// Directions 0-3 are a rook's, 4-7 a bishop's.
constexpr int kDirections[8][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
constexpr int kKnightSteps[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};

struct Tables {
    std::int8_t knight[64][8] = {};
    std::uint8_t knightCount[64] = {};
    std::int8_t king[64][8] = {};
    std::uint8_t kingCount[64] = {};
    std::int8_t ray[64][8][7] = {};  // squares along a direction, nearest first
    std::uint8_t rayLength[64][8] = {};
    std::uint8_t castlingKept[64] = {};  // castling rights that survive a move from or to a square
    std::uint64_t knightMask[64] = {};
    std::uint64_t kingMask[64] = {};
    std::uint64_t pawnAttacks[2][64] = {};  // squares a pawn of a colour attacks from a square
    std::uint64_t rayMask[64][8] = {};
    std::uint64_t lines[64][2] = {};  // all rook rays, all bishop rays
};

// Directions 0, 1, 4, 5 run to higher squares: their nearest square is the lowest bit.
constexpr bool kAscending[8] = {true, true, false, false, true, true, false, false};

inline int nearestOnRay(std::uint64_t squares, int direction)
{
    return kAscending[direction] ? __builtin_ctzll(squares) : 63 - __builtin_clzll(squares);
}

constexpr Tables build()
{
    Tables t;
    for (int square = 0; square < 64; ++square) {
        const int file = square & 7;
        const int rank = square >> 3;
        const auto inside = [](int f, int r) { return f >= 0 && f < 8 && r >= 0 && r < 8; };
        for (const auto& step : kKnightSteps)
            if (inside(file + step[0], rank + step[1]))
                t.knight[square][t.knightCount[square]++] = std::int8_t((rank + step[1]) * 8 + file + step[0]);
        for (int d = 0; d < 8; ++d) {
            const int df = kDirections[d][0];
            const int dr = kDirections[d][1];
            if (inside(file + df, rank + dr))
                t.king[square][t.kingCount[square]++] = std::int8_t((rank + dr) * 8 + file + df);
            for (int f = file + df, r = rank + dr; inside(f, r); f += df, r += dr)
                t.ray[square][d][t.rayLength[square][d]++] = std::int8_t(r * 8 + f);
        }
        t.castlingKept[square] = 15;
        for (int i = 0; i < t.knightCount[square]; ++i)
            t.knightMask[square] |= std::uint64_t(1) << t.knight[square][i];
        for (int i = 0; i < t.kingCount[square]; ++i)
            t.kingMask[square] |= std::uint64_t(1) << t.king[square][i];
        for (int d = 0; d < 8; ++d) {
            for (int i = 0; i < t.rayLength[square][d]; ++i)
                t.rayMask[square][d] |= std::uint64_t(1) << t.ray[square][d][i];
            t.lines[square][d / 4] |= t.rayMask[square][d];
        }
        for (int colour = 0; colour < 2; ++colour) {
            const int r = rank + (colour == 0 ? 1 : -1);
            for (int df : {-1, 1})
                if (inside(file + df, r))
                    t.pawnAttacks[colour][square] |= std::uint64_t(1) << (r * 8 + file + df);
        }
    }
    // A king or rook leaving its home square, or a rook taken there.
    t.castlingKept[4] = 15 & ~3;
    t.castlingKept[7] = 15 & ~1;
    t.castlingKept[0] = 15 & ~2;
    t.castlingKept[60] = 15 & ~12;
    t.castlingKept[63] = 15 & ~4;
    t.castlingKept[56] = 15 & ~8;
    return t;
}

inline constexpr Tables kTables = build();

}  // namespace chess::tables
