/*
 * Builds one player's card from a stream of games. The constructor maps every spelling to its
 * player's index, add files each game under colour, year, opening and opponent, and card copies
 * these tallies into sorted, trimmed lists. A result readResult does not know counts as a game but
 * scores nothing.
 */
#include "lib/players/PlayerCard.h"

#include "lib/pgn_text/TagValues.h"

#include <algorithm>

namespace players {

double Score::percent() const
{
    const std::uint64_t decided = wins + draws + losses;
    // Only decided games divide: 3 wins, 2 draws and 1 loss give 100 × 4 / 6 = 66.7.
    return decided ? 100.0 * (double(wins) + 0.5 * double(draws)) / double(decided) : 0.0;
}

// `white` chooses which result is a win: for Black, BlackWins adds to wins.
void Score::count(std::string_view result, bool white)
{
    ++games;
    using pgn_text::GameResult;
    const GameResult outcome = pgn_text::readResult(result);
    if (outcome == GameResult::Draw)
        ++draws;
    else if (outcome == GameResult::WhiteWins)
        ++(white ? wins : losses);
    else if (outcome == GameResult::BlackWins)
        ++(white ? losses : wins);
}

// `player` must be an element of `all`, because its index comes from pointer subtraction and the
// map's views point into `all`, which must outlive the builder.
PlayerCardBuilder::PlayerCardBuilder(const std::vector<Player>& all, const Player& player)
    : player_(std::size_t(&player - all.data())), all_(all)
{
    // When two players share a spelling, emplace keeps the first.
    for (std::size_t i = 0; i < all.size(); ++i)
        for (const auto& [spelling, games] : all[i].spellings)
            playerOf_.emplace(spelling, i);
}

bool PlayerCardBuilder::plays(const CardGame& game) const
{
    const auto white = playerOf_.find(game.white);
    const auto black = playerOf_.find(game.black);
    return (white != playerOf_.end() && white->second == player_) !=
           (black != playerOf_.end() && black->second == player_);
}

void PlayerCardBuilder::add(const CardGame& game)
{
    const auto white = playerOf_.find(game.white);
    const auto black = playerOf_.find(game.black);
    const bool asWhite = white != playerOf_.end() && white->second == player_;
    const bool asBlack = black != playerOf_.end() && black->second == player_;
    if (asWhite == asBlack)  // not the player's game, or the player against himself
        return;
    (asWhite ? card_.asWhite : card_.asBlack).count(game.result, asWhite);
    if (const std::optional<int> year = pgn_text::readDate(game.date).year)
        years_[*year].count(game.result, asWhite);
    if (!game.opening.empty())
        ++openings_[std::string(game.opening)];
    const auto opponent = asWhite ? black : white;
    // An opponent whose spelling is not in the table is left out here, though the game still
    // counts above.
    if (opponent != playerOf_.end())
        opponents_[opponent->second].count(game.result, asWhite);
}

PlayerCard PlayerCardBuilder::card(std::size_t most) const
{
    PlayerCard card = card_;
    card.byYear.assign(years_.begin(), years_.end());
    std::sort(card.byYear.begin(), card.byYear.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    card.openings.assign(openings_.begin(), openings_.end());
    std::sort(card.openings.begin(), card.openings.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    card.openings.resize(std::min(most, card.openings.size()));
    for (const auto& [index, score] : opponents_)
        card.opponents.emplace_back(all_[index].name, score);
    std::sort(card.opponents.begin(), card.opponents.end(), [](const auto& a, const auto& b) {
        // Ties break by name, so the order never depends on the hash map's order.
        return a.second.games != b.second.games ? a.second.games > b.second.games : a.first < b.first;
    });
    card.opponents.resize(std::min(most, card.opponents.size()));
    return card;
}

}  // namespace players
