/*
 * Builds the player table and one player's card from a GameList by reading its pooled texts
 * instead of copying strings per game. playersOfList tallies every game into a vector indexed by
 * text id, so each name's text is copied only once, when it is added to the PlayersTable.
 * playerCardOfList walks every game, keeps those the card builder says the player plays, and gives
 * each an opening from openingOf or else the game's ECO text.
 */
#include "programs/explorer/logic/PlayersOfList.h"

#include <QString>

std::vector<players::Player> playersOfList(const GameList& list)
{
    // One tally per distinct text, indexed by pool id. Only White and Black ids are ever counted,
    // so the slots of Result, Date or Elo texts stay at zero games.
    std::vector<players::SpellingTally> byText(list.distinctTexts());
    for (std::size_t found = 0; found < list.size(); ++found) {
        const std::string_view result = list.textOfId(list.idOf(found, GameList::Result));
        const std::string_view date = list.textOfId(list.idOf(found, GameList::Date));
        // The flag is true for the White side and false for the Black side below, each passed with
        // its own side's Elo text.
        byText[list.idOf(found, GameList::White)].count(true, result, date,
                                                        list.textOfId(list.idOf(found, GameList::WhiteElo)));
        byText[list.idOf(found, GameList::Black)].count(false, result, date,
                                                        list.textOfId(list.idOf(found, GameList::BlackElo)));
    }
    players::PlayersTable table;
    // Ids that were never a player's name have zero games, so the test below leaves them out of
    // the table.
    for (StringPool::Id id = 1; id < byText.size(); ++id)  // 0 is the empty text: no name
        if (byText[id].games)
            table.add(std::string(list.textOfId(id)), byText[id]);
    return table.players();
}

players::PlayerCard playerCardOfList(const GameList& list, const std::vector<players::Player>& all,
                                     const players::Player& player,
                                     const std::function<std::string(std::size_t found)>& openingOf)
{
    players::PlayerCardBuilder builder(all, player);
    std::string opening;
    for (std::size_t found = 0; found < list.size(); ++found) {
        // Reads a column of the game found at the current index, as a view into the list's pool.
        const auto text = [&](GameList::Column column) { return list.textOfId(list.idOf(found, column)); };
        const players::CardGame game{
            text(GameList::White), text(GameList::Black), text(GameList::Result), text(GameList::Date), {}};
        // The opening field of `game` is still empty here. Games the player is not in are skipped
        // before openingOf is called, so the callback runs only for the player's games.
        if (!builder.plays(game))
            continue;
        opening = openingOf(found);
        if (opening.empty())
            opening = std::string(text(GameList::Eco));
        // The added game copies the four views from `game` and adds the opening chosen above.
        builder.add({game.white, game.black, game.result, game.date, opening});
    }
    return builder.card();
}
