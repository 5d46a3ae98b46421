// The compact list of games found: the values it keeps, its sorting.
#include "programs/explorer/logic/GameList.h"
#include "lib/pgn_scan/GameRecord.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

pgn_scan::GameRecord game(std::uint64_t offset, std::string white, std::string whiteElo, std::string round)
{
    pgn_scan::GameRecord record;
    record.offset = offset;
    record.length = 100;
    record.white = std::move(white);
    record.whiteElo = std::move(whiteElo);
    record.black = "Same, Opponent";
    record.round = std::move(round);
    record.event = "Event " + std::to_string(offset);
    return record;
}

std::vector<std::string> column(const GameList& list, GameList::Column which)
{
    // The column's texts in the list's current row order.
    std::vector<std::string> values;
    for (std::size_t row = 0; row < list.size(); ++row)
        values.push_back(list.text(row, which));
    return values;
}

// The order of texts by a comparison of two.
template <typename Less>
GameList::TextOrder orderBy(Less less)
{
    // Turns a comparison of two texts into a TextOrder: the indices 0 to n-1 sorted by less on
    // their texts. std::sort is not stable, so this order alone does not decide where equal texts
    // go.
    return [less](const std::vector<std::string_view>& texts) {
        std::vector<std::size_t> order(texts.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return less(texts[a], texts[b]); });
        return order;
    };
}

// Compares raw bytes, as std::string_view's operator< does.
const GameList::TextOrder byBytes = orderBy([](std::string_view a, std::string_view b) { return a < b; });

}  // namespace

TEST(GameList, KeepsEveryValueAndGivesTheRecordBack)
{
    GameList list;
    pgn_scan::GameRecord full = game(7, "Lékó, Peter", "2740", "3.1");
    full.blackElo = "2600";
    full.result = "1/2-1/2";
    full.date = "2004.07.11";
    full.site = "Dortmund";
    full.eco = "C42";
    list.append(full);
    list.append(game(200, "Lékó, Peter", "", "4"));

    ASSERT_EQ(list.size(), 2u);
    // Number is the found order, counted from 1, as text.
    EXPECT_EQ(list.text(0, GameList::Number), "1");
    EXPECT_EQ(list.text(1, GameList::Number), "2");
    EXPECT_EQ(list.text(0, GameList::White), "Lékó, Peter");
    EXPECT_EQ(list.text(0, GameList::Site), "Dortmund");
    const pgn_scan::GameRecord back = list.record(0);
    EXPECT_EQ(back.offset, 7u);
    EXPECT_EQ(back.length, 100u);
    // Every text field goes through the list and comes back unchanged.
    for (auto field : {&pgn_scan::GameRecord::event, &pgn_scan::GameRecord::site, &pgn_scan::GameRecord::date,
                       &pgn_scan::GameRecord::round, &pgn_scan::GameRecord::white, &pgn_scan::GameRecord::black,
                       &pgn_scan::GameRecord::result, &pgn_scan::GameRecord::eco, &pgn_scan::GameRecord::whiteElo,
                       &pgn_scan::GameRecord::blackElo})
        EXPECT_EQ(back.*field, full.*field);
    // place(1) gives the second game found, at offset 200.
    EXPECT_EQ(list.place(1).offset, 200u);

    list.clear();
    EXPECT_EQ(list.size(), 0u);
}

TEST(GameList, SortsByAColumnAndKeepsTheFoundOrderAmongEquals)
{
    GameList list;
    list.append(game(0, "Carlsen", "2850", "10"));
    list.append(game(1, "Anand", "", "9"));
    list.append(game(2, "Carlsen", "2700", "2"));
    list.append(game(3, "Anand", "2790", "1"));

    // Ascending, Anand (found 2 and 4) comes before Carlsen (1 and 3); descending, Carlsen comes
    // first. Within each name the found order holds both ways, not reversed.
    list.sort(GameList::White, true, byBytes);
    EXPECT_EQ(column(list, GameList::Number), (std::vector<std::string>{"2", "4", "1", "3"}));
    list.sort(GameList::White, false, byBytes);
    EXPECT_EQ(column(list, GameList::Number), (std::vector<std::string>{"1", "3", "2", "4"}));

    // Ratings as numbers; a game without one last either way.
    list.sort(GameList::WhiteElo, true, byBytes);
    EXPECT_EQ(column(list, GameList::WhiteElo), (std::vector<std::string>{"2700", "2790", "2850", ""}));
    list.sort(GameList::WhiteElo, false, byBytes);
    EXPECT_EQ(column(list, GameList::WhiteElo), (std::vector<std::string>{"2850", "2790", "2700", ""}));

    // The window's collation decides the order of texts.
    const auto numeric = [](std::string_view a, std::string_view b) {
        return std::stoi(std::string(a)) < std::stoi(std::string(b));
    };
    // Compared as bytes, the rounds would sort as "1", "10", "2", "9"; the numeric comparison
    // gives 1, 2, 9, 10.
    list.sort(GameList::Round, true, orderBy(numeric));
    EXPECT_EQ(column(list, GameList::Round), (std::vector<std::string>{"1", "2", "9", "10"}));
    // Found game 0, round 10, is now the last row.
    EXPECT_EQ(list.rowOfFound(0), 3);

    // Sorting by Number ascending gives back the found order.
    list.sort(GameList::Number, true, byBytes);
    EXPECT_EQ(column(list, GameList::Number), (std::vector<std::string>{"1", "2", "3", "4"}));
}
