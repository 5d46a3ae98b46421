#include "lib/players/PlayersTable.h"

#include "lib/pgn_text/JsonString.h"
#include "lib/pgn_text/PlayerName.h"
#include "lib/pgn_text/TagValues.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <unordered_set>

namespace players {

namespace {

// A given name's first letter, whole in UTF-8.
std::string initialOf(const std::string& given)
{
    std::size_t size = 1;
    while (size < given.size() && (static_cast<unsigned char>(given[size]) & 0xC0) == 0x80)
        ++size;
    return given.substr(0, size);
}

std::string keyOf(const pgn_text::PlayerName& reading)
{
    return reading.given.empty() ? reading.surname : reading.surname + ' ' + initialOf(reading.given.front());
}

std::string oneDecimal(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

struct Readings {
    std::vector<pgn_text::PlayerName> ways;
    bool bothOrders = false;  // read with the surname first and last
};

Readings readingsOf(const std::string& spelling)
{
    Readings readings{pgn_text::readingsOfName(spelling)};
    const auto givenFirst = [](const pgn_text::PlayerName& way) { return way.givenFirst; };
    readings.bothOrders = std::any_of(readings.ways.begin(), readings.ways.end(), givenFirst) &&
                          !std::all_of(readings.ways.begin(), readings.ways.end(), givenFirst);
    return readings;
}

std::size_t lettersOf(std::string_view word)
{
    return std::size_t(
        std::count_if(word.begin(), word.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A name read several ways with nothing to tell which: its words in full,
// the same for either order ("Alexander Khalifman", "Khalifman Alexander").
std::string wholeKeyOf(const Readings& readings)
{
    std::string whole;
    for (const pgn_text::PlayerName& way : readings.ways) {
        std::string key = way.surname + ' ';
        for (std::size_t i = 0; i < way.given.size(); ++i)
            key += (i ? "-" : "") + way.given[i];
        if (whole.empty() || key < whole)
            whole = key;
    }
    return whole;
}

}  // namespace

std::map<std::string, std::string> keysOf(const std::vector<std::string>& spellings)
{
    std::vector<Readings> readings;
    for (const std::string& spelling : spellings)
        readings.push_back(readingsOf(spelling));
    // The readings of the spellings whose order is known (a comma, a final
    // initial, a particle), by surname: what tells the others how to read
    // themselves. The surname alone tells nothing.
    std::unordered_multimap<std::string, std::pair<std::size_t, const pgn_text::PlayerName*>> known;
    std::unordered_set<std::string> knownKeys;
    std::unordered_multimap<std::string, std::size_t> bothWays;  // by the surname first
    for (std::size_t i = 0; i < readings.size(); ++i)
        if (readings[i].bothOrders)
            bothWays.emplace(readings[i].ways.front().surname, i);
        else
            for (const pgn_text::PlayerName& way : readings[i].ways)
                if (!way.given.empty()) {
                    known.emplace(way.surname, std::make_pair(i, &way));
                    knownKeys.insert(keyOf(way));
                }
    std::map<std::string, std::string> keys;
    std::unordered_map<std::string, std::set<std::string>> initialled;  // surname -> its keys with an initial
    for (std::size_t i = 0; i < spellings.size(); ++i) {
        const std::vector<pgn_text::PlayerName>& ways = readings[i].ways;
        // The reading that most of those agree with, given names and all
        // ("Kasparov, G." with "Garry Kasparov", "Alexander, Conel" not with
        // "Chistiakov Alexander"); on a tie, the one more of them agree with
        // on a first name written out, then the first.
        std::vector<std::pair<int, int>> votes(ways.size());
        for (std::size_t w = 0; ways.size() > 1 && w < ways.size(); ++w) {
            const auto [from, to] = known.equal_range(ways[w].surname);
            for (auto other = from; other != to; ++other) {
                const auto [j, way] = other->second;
                const pgn_text::PlayerName& them = *way;
                if (j != i && pgn_text::namesPlayer({them}, {ways[w]}, false)) {
                    ++votes[w].first;
                    votes[w].second += lettersOf(them.given.front()) > 1 && lettersOf(ways[w].given.front()) > 1;
                }
            }
        }
        const std::pair<int, int> most = *std::max_element(votes.begin(), votes.end());
        std::size_t best = 0;
        bool surnameFirst = false, givenFirst = false;
        for (std::size_t w = ways.size(); w-- > 0;)
            if (votes[w] == most) {
                best = w;
                (ways[w].givenFirst ? givenFirst : surnameFirst) = true;
            }
        // Read both ways with nothing to choose between them: with no votes,
        // the surname first when another spelling has its surname and initial
        // ("Braga Fernanado", "Braga, Fernando") or reads so too ("Varga Zo",
        // "Varga Zoltan"); else only the same words make the same player
        // ("Alexander Khalifman" is not "Alexander Kotov").
        const auto readsSo = [&] {
            const auto [from, to] = bothWays.equal_range(ways.front().surname);
            return std::any_of(from, to, [&](const auto& other) {
                const Readings& them = readings[other.second];
                return wholeKeyOf(them) != wholeKeyOf(readings[i]) &&
                       pgn_text::namesPlayer({them.ways.front()}, {ways.front()}, false);
            });
        };
        const bool undecided = readings[i].bothOrders && surnameFirst && givenFirst &&
                               (most.first > 0 || (knownKeys.count(keyOf(ways.front())) == 0 && !readsSo()));
        std::string key = undecided ? wholeKeyOf(readings[i]) : keyOf(ways[best]);
        if (key.empty())
            key = spellings[i];  // no letters: kept apart
        else if (!undecided && key.find(' ') != std::string::npos)
            initialled[key.substr(0, key.find(' '))].insert(key);
        keys[spellings[i]] = key;
    }
    // The surname alone names the one player of that surname, when there is one.
    for (auto& [spelling, key] : keys) {
        const auto of = initialled.find(key);
        if (key.find(' ') == std::string::npos && of != initialled.end() && of->second.size() == 1)
            key = *of->second.begin();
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
