#pragma once

#include "programs/explorer/logic/StringPool.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pgn_scan {
struct GameRecord;
}

// The games a search found, in a shown order: a small record per game (its
// place in the file and the tags the list shows), never its moves. About 60
// bytes a game, so a million games take tens of megabytes.
class GameList {
public:
    enum Column { Number, White, WhiteElo, Black, BlackElo, Result, Date, Event, Site, Round, Eco, ColumnCount };
    // Puts the distinct texts of a column in order: the indices of `texts`,
    // first to last. The window orders them by the locale's collation.
    using TextOrder = std::function<std::vector<std::size_t>(const std::vector<std::string_view>& texts)>;

    struct Place {
        std::uint64_t offset = 0;
        std::uint64_t length = 0;
    };

    void append(const pgn_scan::GameRecord& record);
    void clear();

    std::size_t size() const { return order_.size(); }
    // The text of a cell; Number is the game's place among those found, from 1.
    std::string text(std::size_t row, Column column) const;
    Place place(std::size_t row) const { return rows_[order_[row]].place; }
    // The place of the game found n-th (from 0).
    Place placeOfFound(std::size_t found) const { return rows_[found].place; }
    // A cell of the game found n-th, as the pool's id of its text (0 for the
    // empty text): repeated names are then looked at once, whatever their games.
    StringPool::Id idOf(std::size_t found, Column column) const { return rows_[found].texts[column - 1]; }
    std::string_view textOfId(StringPool::Id id) const { return pool_.text(id); }
    std::size_t distinctTexts() const { return pool_.size(); }
    // Whether no game has a value in this column (Number never is).
    bool columnEmpty(Column column) const;
    // Every game's place, in the order found, which is the file's.
    std::vector<Place> placesInFoundOrder() const;
    // The game's record as the scan gave it.
    pgn_scan::GameRecord record(std::size_t row) const;
    // The row showing the game found n-th (from 0), or -1.
    std::ptrdiff_t rowOfFound(std::size_t found) const;
    // The game's order among those found (from 0) at a shown row.
    std::size_t foundAt(std::size_t row) const { return order_[row]; }

    // The game at `game.offset` was written anew in its file, `shift` bytes
    // longer (or shorter) than before: it takes the record's length and tags,
    // and the games after it in the file move by `shift`. Returns the game's
    // order among those found, or -1 when it is not listed.
    std::ptrdiff_t rewritten(const pgn_scan::GameRecord& game, std::int64_t shift);

    // Puts the rows in order of one column, keeping the found order among equals.
    // Elo and Number sort as numbers, a missing Elo last.
    void sort(Column column, bool ascending, const TextOrder& order);
    // Puts the rows in order of a rank given per game found, keeping the found order among equals.
    void sortByRank(const std::vector<std::int64_t>& rankOfFound, bool ascending);

private:
    static constexpr int kTextColumns = ColumnCount - 1;  // every column but Number
    struct Row {
        Place place;
        std::array<StringPool::Id, kTextColumns> texts;
    };
    std::string_view cell(const Row& row, Column column) const { return pool_.text(row.texts[column - 1]); }

    StringPool pool_;
    std::deque<Row> rows_;              // in file order; a deque grows without copying what it holds
    std::vector<std::uint32_t> order_;  // shown row -> index in rows_
};
