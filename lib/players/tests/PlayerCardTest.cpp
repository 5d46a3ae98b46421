// A player's card over every spelling: scores by colour and year, openings and
// opponents, the opponents named as the table names them.
#include "lib/players/PlayerCard.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace players {

// Garry plays the first four games and the last, in five spellings. The fifth game is Sergey's,
// told apart by his initial; the sixth has Garry on both sides.
TEST(PlayerCard, CountsThePlayersGamesInEverySpellingAndNoOthers)
{
    struct Game {
        const char *white, *black, *result, *date, *opening;
    };
    const Game games[] = {
        {"Kasparov, Garry", "Karpov, Anatoly", "1-0", "1985.11.09", "B44"},
        {"Karpov, A.", "Kasparov G", "1/2-1/2", "1986.??.??", "D55"},
        {"Garry Kasparov", "Topalov, V", "0-1", "1999.??.??", "B90"},
        {"Kasparov Garry", "Karpov Anatoly", "*", "1985.10.08", "B44"},
        {"Kasparov, Sergey", "Karpov,A", "1-0", "2001.??.??", "A00"},  // another Kasparov
        {"Kasparov, G", "Kasparov, Garry", "1-0", "????.??.??", ""},   // a simul against himself: not counted
        {"Karpov, A", "Kasparov, G.", "0-1", "", "B44"},               // undated
    };
    // The table gets only names, results and dates, no openings. The builder takes the table's
    // players and Garry's entry.
    PlayersTable table;
    for (const Game& game : games) {
        pgn_scan::GameRecord record;
        record.white = game.white, record.black = game.black, record.result = game.result, record.date = game.date;
        table.add(record);
    }
    const std::vector<Player> all = table.players();
    const auto garry = std::find_if(all.begin(), all.end(), [](const Player& p) { return p.key == "kasparov g"; });
    ASSERT_NE(garry, all.end());
    PlayerCardBuilder builder(all, *garry);
    for (const Game& game : games)
        builder.add({game.white, game.black, game.result, game.date, game.opening});
    // Only two openings are listed though three were played. As White, the win and the loss give 1
    // point of 2 scored, 50%, and the unfinished game adds no result. As Black, the 1986 draw and
    // the undated win give 1.5 of 2, 75%.
    const PlayerCard card = builder.card(2);

    EXPECT_EQ(card.asWhite.games, 3u);
    EXPECT_EQ(card.asWhite.wins, 1u);
    EXPECT_EQ(card.asWhite.losses, 1u);  // "*" counts a game, no result
    EXPECT_DOUBLE_EQ(card.asWhite.percent(), 50.0);
    EXPECT_EQ(card.asBlack.games, 2u);
    EXPECT_EQ(card.asBlack.wins, 1u);
    EXPECT_EQ(card.asBlack.draws, 1u);
    EXPECT_DOUBLE_EQ(card.asBlack.percent(), 75.0);

    // The undated last game adds no year. 1985 holds the first game and the unfinished one.
    ASSERT_EQ(card.byYear.size(), 3u);
    EXPECT_EQ(card.byYear[0].first, 1985);
    EXPECT_EQ(card.byYear[0].second.games, 2u);
    EXPECT_EQ(card.byYear[1].first, 1986);
    EXPECT_EQ(card.byYear[2].first, 1999);

    ASSERT_EQ(card.openings.size(), 2u);  // the two most played of three
    EXPECT_EQ(card.openings[0], (std::pair<std::string, std::uint64_t>("B44", 3)));
    EXPECT_EQ(card.openings[1].first, "B90");  // one game each: by name

    ASSERT_EQ(card.opponents.size(), 2u);
    EXPECT_EQ(card.opponents[0].second.games, 4u);  // Karpov in three spellings
    // The opponent is named as the table names Karpov's entry, whichever spelling it chose, not as
    // any one game spells him.
    EXPECT_EQ(
        card.opponents[0].first,
        all[std::size_t(std::find_if(all.begin(), all.end(), [](const Player& p) { return p.key == "karpov a"; }) -
                        all.begin())]
            .name);
    // Against Karpov, Garry won the first and last games and drew the second. The unfinished
    // fourth counts as a game with no result.
    EXPECT_EQ(card.opponents[0].second.wins, 2u);
    EXPECT_EQ(card.opponents[0].second.draws, 1u);
    EXPECT_EQ(card.opponents[1].second.games, 1u);
    EXPECT_EQ(card.opponents[1].second.losses, 1u);
}

TEST(PlayerCard, AGameWhoseYearDoesNotReadIsLeftOutOfTheYearsOnly)
{
    const CardGame games[] = {{"Tal, M", "Keres, P", "1-0", "19??.??.??", ""},
                              {"Tal, M", "Keres, P", "1/2-1/2", "1959.??.??", ""},
                              {"Tal, M", "Keres, P", "0-1", "0000.00.00", ""}};
    // A single game gives Tal his entry in the table. The card is counted from the three games
    // given to the builder.
    PlayersTable table;
    pgn_scan::GameRecord record;
    record.white = "Tal, M", record.black = "Keres, P";
    table.add(record);
    const std::vector<Player> all = table.players();
    const auto tal = std::find_if(all.begin(), all.end(), [](const Player& p) { return p.key == "tal m"; });
    ASSERT_NE(tal, all.end());
    PlayerCardBuilder builder(all, *tal);
    for (const CardGame& game : games)
        builder.add(game);
    const PlayerCard card = builder.card();
    EXPECT_EQ(card.asWhite.games, 3u);
    ASSERT_EQ(card.byYear.size(), 1u);
    EXPECT_EQ(card.byYear[0].first, 1959);
    EXPECT_EQ(card.byYear[0].second.draws, 1u);
}

}  // namespace players
