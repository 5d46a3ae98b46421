#pragma once

#include <cstdint>
#include <optional>

// One half-move as the board program receives it: a 15-bit value in a 16-bit
// signed integer, never negative (largest 31295).
struct MoveCode {
    static constexpr int kNoOrigin = 8;  // From when no origin character is given

    int destRank = 0;       // 0..7 for ranks 1..8
    int destFile = 0;       // 0..7 for files a..h
    int From = kNoOrigin;    // file or rank (as rankFlag says) of the origin character
    int piece = 0;          // 1 pawn, 2 knight, 3 bishop, 4 rook, 5 queen, 6 king
    int colour = 0;         // 0 White, 1 Black
    bool rankFlag = false;  // From holds a rank (the origin was a digit)

    // The packed code, lowest bits first: rank, file, From, piece, colour, rankFlag.
    constexpr std::int16_t value() const
    {
        return static_cast<std::int16_t>(
            (((((rankFlag ? 1 : 0) * 2 + colour) * 8 + piece) * 16 + From) * 8 + destFile) * 8 + destRank);
    }

    // The fields of a code as received; nothing when the value is no valid
    // code (outside 0..32767, or a piece or origin out of range).
    static std::optional<MoveCode> decode(std::int64_t code)
    {
        if (code < 0 || code > 0x7fff)
            return std::nullopt;
        const MoveCode move = fromValue(static_cast<std::int16_t>(code));
        if (move.piece < 1 || move.piece > 6 || move.From > kNoOrigin)
            return std::nullopt;
        return move;
    }

    // The fields of a packed code (bit 15 is ignored).
    static constexpr MoveCode fromValue(std::int16_t code)
    {
        const int bits = static_cast<std::uint16_t>(code);
        MoveCode move;
        move.destRank = bits & 7;
        move.destFile = (bits >> 3) & 7;
        move.From = (bits >> 6) & 15;
        move.piece = (bits >> 10) & 7;
        move.colour = (bits >> 13) & 1;
        move.rankFlag = ((bits >> 14) & 1) != 0;
        return move;
    }
};
