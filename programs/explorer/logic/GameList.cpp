/*
 * Holds the games a search found as compact rows: each row has its file place plus one string-pool
 * id per text column. `rows_` stays in the order the games were appended. `order_` maps each shown
 * row to an index in `rows_`. Accessors taking a shown row go through `order_`, while the "found"
 * accessors index `rows_` directly. Sorting only permutes `order_`, and `rewritten` shifts file
 * places after an in-place save.
 */
#include "programs/explorer/logic/GameList.h"

#include "lib/pgn_scan/GameRecord.h"
#include "lib/pgn_text/TagValues.h"

#include <algorithm>
#include <numeric>

namespace {

// The record's value of each column after Number, in the columns' order.
std::string pgn_scan::GameRecord::*const kFields[] = {&pgn_scan::GameRecord::white,  &pgn_scan::GameRecord::whiteElo,
                                                     &pgn_scan::GameRecord::black,  &pgn_scan::GameRecord::blackElo,
                                                     &pgn_scan::GameRecord::result, &pgn_scan::GameRecord::date,
                                                     &pgn_scan::GameRecord::event,  &pgn_scan::GameRecord::site,
                                                     &pgn_scan::GameRecord::round,  &pgn_scan::GameRecord::eco};

// An Elo that does not read sorts after every rating.
int eloValue(std::string_view text)
{
    // Unreadable text becomes -1, which `sort` maps to an extreme rank so that such games come
    // last.
    return pgn_text::readElo(text).value_or(-1);
}

}  // namespace

void GameList::append(const pgn_scan::GameRecord& record)
{
    Row row;
    row.place = {record.offset, record.length};
    // `kFields[i]` is column i+1, because Number has no stored text, which is why the other
    // methods index `texts` with `column - 1`.
    for (int i = 0; i < kTextColumns; ++i)
        row.texts[std::size_t(i)] = pool_.intern(record.*kFields[i]);
    // A newly appended game is shown at the bottom, whatever sort is in effect.
    order_.push_back(std::uint32_t(rows_.size()));
    rows_.push_back(row);
}

void GameList::clear()
{
    rows_ = {};
    order_ = {};
    pool_.clear();
}

std::string GameList::text(std::size_t row, Column column) const
{
    // The number comes from the found index, so it stays with its game under any sort.
    if (column == Number)
        return std::to_string(order_[row] + 1);
    return std::string(cell(rows_[order_[row]], column));
}

pgn_scan::GameRecord GameList::record(std::size_t row) const
{
    const Row& shown = rows_[order_[row]];
    pgn_scan::GameRecord record;
    record.offset = shown.place.offset;
    record.length = shown.place.length;
    for (int i = 0; i < kTextColumns; ++i)
        record.*kFields[i] = pool_.text(shown.texts[std::size_t(i)]);
    return record;
}

bool GameList::columnEmpty(Column column) const
{
    if (column == Number)
        return false;
    // Id 0 is the empty text.
    return std::all_of(rows_.begin(), rows_.end(), [&](const Row& row) { return row.texts[column - 1] == 0; });
}

std::vector<GameList::Place> GameList::placesInFoundOrder() const
{
    std::vector<Place> places;
    places.reserve(rows_.size());
    for (const Row& row : rows_)
        places.push_back(row.place);
    return places;
}

std::ptrdiff_t GameList::rewritten(const pgn_scan::GameRecord& game, std::int64_t shift)
{
    std::ptrdiff_t found = -1;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        Row& row = rows_[i];
        // Adds the shift as a signed value so that a game that shrank moves later games back; for
        // example, offset 1000 with shift -20 becomes 980.
        if (row.place.offset > game.offset) {
            row.place.offset = std::uint64_t(std::int64_t(row.place.offset) + shift);
        } else if (row.place.offset == game.offset) {
            row.place.length = game.length;
            for (int column = 0; column < kTextColumns; ++column)
                row.texts[std::size_t(column)] = pool_.intern(game.*kFields[column]);
            found = std::ptrdiff_t(i);
        }
    }
    return found;
}

std::ptrdiff_t GameList::rowOfFound(std::size_t found) const
{
    // A linear search over the shown order.
    const auto at = std::find(order_.begin(), order_.end(), found);
    return at == order_.end() ? -1 : at - order_.begin();
}

void GameList::sort(Column column, bool ascending, const TextOrder& order)
{
    // Each text of the column is ranked once; the rows then sort by rank, so the
    // collation runs over the distinct texts only.
    std::vector<std::int64_t> rank(rows_.size());
    if (column == Number) {
        std::iota(rank.begin(), rank.end(), 0);
    } else if (column == WhiteElo || column == BlackElo) {
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            const int elo = eloValue(cell(rows_[i], column));
            // A missing Elo gets INT64_MAX when ascending and INT64_MIN when descending, so it
            // lands last either way. Readable ratings rank by value.
            rank[i] = elo < 0 ? (ascending ? INT64_MAX : INT64_MIN) : elo;
        }
    } else {
        std::vector<StringPool::Id> ids;
        ids.reserve(rows_.size());
        for (const Row& row : rows_)
            ids.push_back(row.texts[column - 1]);
        // Leaves each distinct id once; for example, [5, 2, 5, 0] becomes [0, 2, 5].
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        std::vector<std::string_view> texts;
        texts.reserve(ids.size());
        for (StringPool::Id id : ids)
            texts.push_back(pool_.text(id));
        const std::vector<std::size_t> ordered = order(texts);
        // Indexed by pool id. For example, ids [0, 2, 5] with `ordered` [2, 0, 1] give id 5 rank
        // 0, id 0 rank 1 and id 2 rank 2.
        std::vector<std::int64_t> rankOfId(pool_.size());
        for (std::size_t i = 0; i < ordered.size(); ++i)
            rankOfId[ids[ordered[i]]] = std::int64_t(i);
        for (std::size_t i = 0; i < rows_.size(); ++i)
            rank[i] = rankOfId[rows_[i].texts[column - 1]];
    }
    sortByRank(rank, ascending);
}

void GameList::sortByRank(const std::vector<std::int64_t>& rank, bool ascending)
{
    // `rank` is indexed by found index, which is what `order_` holds. The stable sort keeps equal
    // ranks in the relative order they already had in `order_`.
    std::stable_sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
        return ascending ? rank[a] < rank[b] : rank[a] > rank[b];
    });
}
