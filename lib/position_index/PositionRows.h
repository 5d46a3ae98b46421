#pragma once
// What the store keeps for one position: one row per move played from it
// (and for the games that end there or go on with a move that cannot be
// played), each with the counts of an opening tree's line and its games.
//
// Stored as: the row count, every row's counts and the byte length of its
// games' list, then the lists one after another. The counts come first so
// that a tree is read from the value's first bytes, whatever its lists weigh.

#include "lib/position_index/PostingList.h"
#include "lib/positions/OpeningTree.h"

#include "lib/chess/Move.h"
#include "lib/chess/Position.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace position_index {

// A row's move as the store keeps it: the two rows that are no move, or the
// move's squares and promotion; a castling move of a Chess960 game keeps
// that it was one, so that it is written as that game wrote it.
constexpr std::uint32_t kEndRow = 0;
constexpr std::uint32_t kUnreadableRow = 1;
std::uint32_t rowOfMove(const chess::Move& move, bool chess960);
// The row's move in SAN from `position`; "(end)" and "(unreadable)" for the two other rows.
std::string rowText(std::uint32_t row, const chess::Position& position);

struct MoveRow {
    std::uint32_t move = kEndRow;
    positions::TreeLine counts;  // counted by TreeLine::count, as the scan's tree counts; no move text
    PostingList games;           // games.count == counts.games
};

std::string encodeRows(const std::vector<MoveRow>& rows);
// The value of a position that one game reaches, in a shorter form: the
// game's facts, from which its row is counted again when it is read.
std::string encodeSingle(std::uint32_t move, bool whiteToMove, std::uint64_t game, const positions::GameFacts& facts);
// The rows of a stored value; their lists are left empty (with their counts) unless `withGames`.
std::optional<std::vector<MoveRow>> decodeRows(std::string_view value, bool withGames);
// Adds the rows of other games to `into`, row by row of the same move; keeps rows in move order.
void mergeRows(std::vector<MoveRow>& into, std::vector<MoveRow>&& later);

}  // namespace position_index
