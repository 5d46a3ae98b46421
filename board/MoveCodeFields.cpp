/*
 * Masks fixed bit fields out of a code that fits in 15 bits.
 */
#include "MoveCodeFields.h"

std::optional<MoveCodeFields> MoveCodeFields::decode(std::int64_t code)
{
    if (code < 0 || code > 0x7fff)
        return std::nullopt;
    MoveCodeFields fields;
    const auto value = static_cast<int>(code);
    fields.destRank = value & 7;
    fields.destFile = (value >> 3) & 7;
    fields.from = (value >> 6) & 15;
    fields.piece = (value >> 10) & 7;
    fields.colour = (value >> 13) & 1;
    fields.rankFlag = ((value >> 14) & 1) != 0;
    // The origin field is four bits wide, so values 9 to 15 can decode; they are rejected along
    // with pieces outside 1 to 6.
    if (fields.piece < 1 || fields.piece > 6 || fields.from > kNoOrigin)
        return std::nullopt;
    return fields;
}
