#include "lib/players/PlayersTable.h"

#include "lib/pgn_text/JsonString.h"
#include "lib/pgn_text/PlayerName.h"
#include "lib/pgn_text/TagValues.h"

#include <algorithm>
#include <cstdio>

namespace players {

namespace {

std::string keyOf(const pgn_text::PlayerName& reading)
{
    return reading.given.empty() ? reading.surname : reading.surname + ' ' + reading.given.front().substr(0, 1);
}

std::string oneDecimal(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

}  // namespace

std::map<std::string, std::string> keysOf(const std::vector<std::string>& spellings)
{
    std::vector<std::vector<pgn_text::PlayerName>> readings;
    std::unordered_map<std::string, int> votes;  // surnames of names that read one way only
    for (const std::string& spelling : spellings) {
        readings.push_back(pgn_text::readingsOfName(spelling));
        if (readings.back().size() == 1)
            ++votes[readings.back().front().surname];
    }
    std::map<std::string, std::string> keys;
    for (std::size_t i = 0; i < spellings.size(); ++i) {
        const std::vector<pgn_text::PlayerName>& ways = readings[i];
        if (ways.empty()) {
            keys[spellings[i]] = spellings[i];
            continue;
        }
        // The first reading (the surname first) unless another's surname is used more.
        const pgn_text::PlayerName* best = &ways.front();
        for (const pgn_text::PlayerName& way : ways)
            if (votes[way.surname] > votes[best->surname])
                best = &way;
        keys[spellings[i]] = keyOf(*best);
    }
    return keys;
}

void SpellingTally::count(bool white, std::string_view result, std::string_view date, std::string_view elo)
{
    ++games;
    ++(white ? asWhite : asBlack);
    using pgn_text::GameResult;
    if (const GameResult outcome = pgn_text::readResult(result); outcome != GameResult::Unknown) {
        ++scored;
        if (outcome == GameResult::Draw)
            points += 0.5;
        else if (outcome == (white ? GameResult::WhiteWins : GameResult::BlackWins))
            points += 1.0;
    }
    if (const std::optional<int> year = pgn_text::readDate(date).year) {
        firstYear = firstYear ? std::min(firstYear, *year) : *year;
        lastYear = std::max(lastYear, *year);
    }
    if (const std::optional<int> rating = pgn_text::readElo(elo))
        highestElo = std::max(highestElo, *rating);
}

void PlayersTable::add(const pgn_scan::GameRecord& game)
{
    for (const bool white : {true, false}) {
        const std::string& name = white ? game.white : game.black;
        if (!name.empty() && name != "?")
            byName_[name].count(white, game.result, game.date, white ? game.whiteElo : game.blackElo);
    }
}

void PlayersTable::add(const std::string& spelling, const SpellingTally& tally)
{
    if (spelling.empty() || spelling == "?")
        return;
    byName_[spelling].merge(tally);
}

void SpellingTally::merge(const SpellingTally& other)
{
    games += other.games;
    asWhite += other.asWhite;
    asBlack += other.asBlack;
    scored += other.scored;
    points += other.points;
    if (other.firstYear)
        firstYear = firstYear ? std::min(firstYear, other.firstYear) : other.firstYear;
    lastYear = std::max(lastYear, other.lastYear);
    highestElo = std::max(highestElo, other.highestElo);
}

std::vector<Player> PlayersTable::players() const
{
    std::vector<std::string> spellings;
    for (const auto& [name, side] : byName_)
        spellings.push_back(name);
    const std::map<std::string, std::string> keys = keysOf(spellings);
    std::map<std::string, Player> byKey;
    for (const auto& [name, side] : byName_) {
        Player& player = byKey[keys.at(name)];
        player.key = keys.at(name);
        player.merge(side);
        player.spellings.emplace_back(name, side.games);
    }
    std::vector<Player> players;
    for (auto& [key, player] : byKey) {
        std::sort(player.spellings.begin(), player.spellings.end(), [](const auto& a, const auto& b) {
            return a.second != b.second ? a.second > b.second : a.first < b.first;
        });
        player.name = player.spellings.front().first;
        players.push_back(std::move(player));
    }
    std::sort(players.begin(), players.end(), [](const Player& a, const Player& b) {
        return a.games != b.games ? a.games > b.games : a.key < b.key;
    });
    return players;
}

std::string playersText(const std::vector<Player>& players)
{
    std::string text = "player\tgames\twhite\tblack\tscore\tfirst\tlast\telo\tspellings\n";
    for (const Player& p : players) {
        text += p.name + '\t' + std::to_string(p.games) + '\t' + std::to_string(p.asWhite) + '\t' +
                std::to_string(p.asBlack) + '\t' + oneDecimal(p.score()) + '\t' +
                (p.firstYear ? std::to_string(p.firstYear) : "-") + '\t' + (p.lastYear ? std::to_string(p.lastYear) : "-") +
                '\t' + (p.highestElo ? std::to_string(p.highestElo) : "-") + '\t';
        for (std::size_t i = 0; i < p.spellings.size(); ++i)
            text += (i ? "; " : "") + p.spellings[i].first + " (" + std::to_string(p.spellings[i].second) + ")";
        text += '\n';
    }
    return text;
}

std::string playersJson(const std::vector<Player>& players)
{
    std::string text;
    for (const Player& p : players) {
        text += "{\"player\":" + pgn_text::jsonString(p.name) + ",\"key\":" + pgn_text::jsonString(p.key) +
                ",\"games\":" + std::to_string(p.games) + ",\"white\":" + std::to_string(p.asWhite) +
                ",\"black\":" + std::to_string(p.asBlack) + ",\"score\":" + oneDecimal(p.score()) +
                ",\"first\":" + (p.firstYear ? std::to_string(p.firstYear) : "null") +
                ",\"last\":" + (p.lastYear ? std::to_string(p.lastYear) : "null") +
                ",\"elo\":" + (p.highestElo ? std::to_string(p.highestElo) : "null") + ",\"spellings\":{";
        for (std::size_t i = 0; i < p.spellings.size(); ++i)
            text += (i ? "," : "") + pgn_text::jsonString(p.spellings[i].first) + ":" +
                    std::to_string(p.spellings[i].second);
        text += "}}\n";
    }
    return text;
}

}  // namespace players
