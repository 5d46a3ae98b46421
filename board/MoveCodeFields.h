#pragma once

#include <cstdint>
#include <optional>

// The fields of a move code as the board receives it (wParam of the move
// message), lowest bit first: destination rank 0-2, destination file 3-5,
// origin 6-9 (a file or rank 0..7, 8 = none), piece 10-12 (1 pawn .. 6 king),
// colour 13 (0 White), rank flag 14 (the origin is a rank), bit 15 always 0.
struct MoveCodeFields
{
    int destRank = 0;
    int destFile = 0;
    int from = 8;
    int piece = 0;
    int colour = 0;
    bool rankFlag = false;

    static constexpr int kNoOrigin = 8;

    /// The fields of a code; nothing when the value is no valid code (outside
    /// 0..32767, or a piece or origin out of range).
    static std::optional<MoveCodeFields> decode(std::int64_t code);
};
