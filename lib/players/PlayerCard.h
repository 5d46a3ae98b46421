#pragma once
// One player's card: the score by colour and by year, the openings played most
// and the opponents met most, over the games of one player's every spelling.

#include "lib/players/PlayersTable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace players {

struct Score {
    std::uint64_t games = 0, wins = 0, draws = 0, losses = 0;

    // Points per game decided, in per cent; 0 with none.
    double percent() const;
    void count(std::string_view result, bool white);
};

struct PlayerCard {
    Score asWhite, asBlack;
    std::vector<std::pair<int, Score>> byYear;                    // oldest first; undated games left out
    std::vector<std::pair<std::string, std::uint64_t>> openings;  // most played first
    std::vector<std::pair<std::string, Score>> opponents;         // most met first, by the name most used
};

// One game as the card reads it.
struct CardGame {
    std::string_view white, black, result, date;
    std::string_view opening;  // "B90", or "B90 Sicilian Defence: Najdorf Variation"; empty when unknown
};

class PlayerCardBuilder {
public:
    // `all`: the table the player comes from, which names the opponents.
    PlayerCardBuilder(const std::vector<Player>& all, const Player& player);

    // Whether the player played the game (against another).
    bool plays(const CardGame& game) const;
    // Counts a game when the player played it.
    void add(const CardGame& game);
    // At most `most` openings and opponents.
    PlayerCard card(std::size_t most = 10) const;

private:
    std::unordered_map<std::string_view, std::size_t> playerOf_;  // spelling -> index in all
    std::size_t player_;
    const std::vector<Player>& all_;
    PlayerCard card_;
    std::unordered_map<int, Score> years_;
    std::unordered_map<std::string, std::uint64_t> openings_;
    std::unordered_map<std::size_t, Score> opponents_;  // by index in all; spellings not in the table left out
};

}  // namespace players
