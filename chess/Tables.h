#pragma once
// Squares a piece reaches from each square, worked out once at compile time.

#include <cstdint>

namespace chess::tables {

// Directions 0-3 are a rook's, 4-7 a bishop's.
constexpr int kDirections[8][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
constexpr int kKnightSteps[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};

struct Tables
{
    std::int8_t knight[64][8] = {};
    std::uint8_t knightCount[64] = {};
    std::int8_t king[64][8] = {};
    std::uint8_t kingCount[64] = {};
    std::int8_t ray[64][8][7] = {}; ///< squares along a direction, nearest first
    std::uint8_t rayLength[64][8] = {};
    std::uint8_t castlingKept[64] = {}; ///< castling rights that survive a move from or to a square
};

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

} // namespace chess::tables
