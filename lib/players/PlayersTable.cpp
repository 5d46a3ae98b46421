#include "lib/players/PlayersTable.h"

#include "lib/pgn_text/JsonString.h"
#include "lib/pgn_text/PlayerName.h"
#include "lib/pgn_text/TagValues.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <numeric>
#include <tuple>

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

Readings readingsOf(std::string_view spelling)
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

std::string_view firstGivenOf(const pgn_text::PlayerName& way)
{
    return way.given.empty() ? std::string_view() : std::string_view(way.given.front());
}

std::uint64_t hashOf(std::string_view text)
{
    return std::hash<std::string_view>()(text);
}

// Every name's readings, written end to end: a vector and strings apiece took
// more than the rest of a table of millions of names. Read back into the same
// objects again and again, so that reading allocates nothing once warm.
class ReadingStore {
public:
    void add(const Readings& readings)
    {
        bytes_.clear();
        putNumber(readings.ways.size());
        bytes_ += char(readings.bothOrders);
        for (const pgn_text::PlayerName& way : readings.ways) {
            bytes_ += char(way.givenFirst);
            putText(way.surname);
            putNumber(way.given.size());
            for (const std::string& given : way.given)
                putText(given);
        }
        texts_.add(bytes_);
    }

    void read(NamePool::Id name, Readings& into) const
    {
        Reader reader{texts_[name]};
        into.ways.resize(reader.number());
        into.bothOrders = reader.byte();
        for (pgn_text::PlayerName& way : into.ways)
            reader.way(way);
    }

    void readWay(NamePool::Id name, std::size_t index, pgn_text::PlayerName& into) const
    {
        Reader reader = at(name, index);
        reader.way(into);
    }

    // The first given name of a reading, where it is stored; empty when it has none.
    std::string_view firstGiven(NamePool::Id name, std::size_t index) const
    {
        Reader reader = at(name, index);
        reader.byte();
        reader.text();
        return reader.number() ? reader.text() : std::string_view();
    }

private:
    struct Reader {
        std::string_view rest;

        std::size_t number()
        {
            std::size_t value = 0;
            for (int shift = 0;; shift += 7) {
                const auto byte = static_cast<unsigned char>(rest.front());
                rest.remove_prefix(1);
                value |= std::size_t(byte & 0x7F) << shift;
                if (!(byte & 0x80))
                    return value;
            }
        }
        bool byte()
        {
            const bool value = rest.front();
            rest.remove_prefix(1);
            return value;
        }
        std::string_view text()
        {
            const std::string_view text = rest.substr(0, number());
            rest.remove_prefix(text.size());
            return text;
        }
        void way(pgn_text::PlayerName& into)
        {
            into.givenFirst = byte();
            const std::string_view surname = text();
            into.surname.assign(surname.data(), surname.size());
            into.given.resize(number());
            for (std::string& given : into.given) {
                const std::string_view name = text();
                given.assign(name.data(), name.size());
            }
        }
        void skipWay()
        {
            byte();
            text();
            for (std::size_t given = number(); given > 0; --given)
                text();
        }
    };

    // A reader at the start of a name's reading `index`.
    Reader at(NamePool::Id name, std::size_t index) const
    {
        Reader reader{texts_[name]};
        reader.number();
        reader.byte();
        for (std::size_t skipped = 0; skipped < index; ++skipped)
            reader.skipWay();
        return reader;
    }

    void putNumber(std::size_t value)
    {
        for (; value > 0x7F; value >>= 7)
            bytes_ += char((value & 0x7F) | 0x80);
        bytes_ += char(value);
    }
    void putText(const std::string& text)
    {
        putNumber(text.size());
        bytes_ += text;
    }

    TextStore texts_;
    std::string bytes_;
};

template <typename Entry>
std::pair<typename std::vector<Entry>::const_iterator, typename std::vector<Entry>::const_iterator>
withSurname(const std::vector<Entry>& entries, std::uint64_t surname)
{
    const auto from = std::lower_bound(entries.begin(), entries.end(), surname,
                                       [](const Entry& entry, std::uint64_t hash) { return entry.surname < hash; });
    const auto to = std::upper_bound(from, entries.end(), surname,
                                     [](std::uint64_t hash, const Entry& entry) { return hash < entry.surname; });
    return {from, to};
}

bool isSet(const std::atomic<bool>* cancel)
{
    return cancel && cancel->load(std::memory_order_relaxed);
}

// std::sort of a few million entries takes a second: sorted in runs, then
// merged, with `cancel` looked at between them.
template <typename T, typename Less>
bool sortPolled(std::vector<T>& items, Less less, const std::atomic<bool>* cancel)
{
    constexpr std::size_t kRun = 1 << 15;
    const std::size_t size = items.size();
    const auto at = [&](std::size_t index) { return items.begin() + std::ptrdiff_t(std::min(size, index)); };
    for (std::size_t start = 0; start < size; start += kRun) {
        if (isSet(cancel))
            return false;
        std::sort(at(start), at(start + kRun), less);
    }
    for (std::size_t run = kRun; run < size; run *= 2)
        for (std::size_t start = 0; start + run < size; start += 2 * run) {
            if (isSet(cancel))
                return false;
            std::inplace_merge(at(start), at(start + run), at(start + 2 * run), less);
        }
    return true;
}

// Readings of names by surname, then by first given name: those that agree
// with a reading are found without going through every reading of a common
// surname ("Wang", or "Alexander" read as one), which for a million names
// would take hours.
class AgreeingIndex {
public:
    struct Entry {
        std::uint64_t surname;  // its hash: readings found are compared whole
        NamePool::Id name;
        std::uint32_t way;
    };

    explicit AgreeingIndex(const ReadingStore& store) : store_(store) {}

    void reserve(std::size_t size) { entries_.reserve(size); }
    void add(std::string_view surname, NamePool::Id name, std::uint32_t way)
    {
        entries_.push_back({hashOf(surname), name, way});
    }
    // False when `cancel` was set.
    bool sort(const std::atomic<bool>* cancel)
    {
        const auto less = [this](const Entry& a, const Entry& b) {
            if (a.surname != b.surname)
                return a.surname < b.surname;
            const std::string_view first = givenOf(a), second = givenOf(b);
            return first != second ? first < second : std::tie(a.name, a.way) < std::tie(b.name, b.way);
        };
        return sortPolled(entries_, less, cancel);
    }

    // Calls `visit` with every reading of the surname whose first given name
    // agrees with `given` (one begins the other), and perhaps with others of
    // the surname, until it returns true; whether it did.
    template <typename Visit>
    bool any(std::string_view surname, std::string_view given, Visit visit) const
    {
        constexpr std::ptrdiff_t kFew = 16;  // gone through whole
        const auto [from, to] = withSurname(entries_, hashOf(surname));
        if (to - from <= kFew || given.empty())
            return std::any_of(from, to, visit);
        const auto byGiven = [this](const Entry& entry, std::string_view text) { return givenOf(entry) < text; };
        // Those whose first given name begins `given`, then those it begins.
        for (std::size_t size = 1; size < given.size(); ++size) {
            const std::string_view head = given.substr(0, size);
            for (auto entry = std::lower_bound(from, to, head, byGiven); entry != to && givenOf(*entry) == head;
                 ++entry)
                if (visit(*entry))
                    return true;
        }
        for (auto entry = std::lower_bound(from, to, given, byGiven);
             entry != to && givenOf(*entry).substr(0, given.size()) == given; ++entry)
            if (visit(*entry))
                return true;
        return false;
    }

private:
    std::string_view givenOf(const Entry& entry) const { return store_.firstGiven(entry.name, entry.way); }

    const ReadingStore& store_;
    std::vector<Entry> entries_;
};

}  // namespace

// Surnames are looked up by a hash of 64 bits, and each reading found is
// compared whole. The keys of the readings of known order are kept as such
// hashes only: that two of a million share one is a chance in ten million.
std::optional<PlayerKeys> keysOf(const NamePool& names, const std::atomic<bool>* cancel)
{
    const NamePool::Id count = NamePool::Id(names.size());
    PlayerKeys keys;
    keys.ofName.resize(count);
    std::vector<bool> initialled;  // by key: one with an initial, read without doubt
    {
        ReadingStore store;
        Readings readings;
        std::size_t knownWays = 0, bothWaysNames = 0;
        for (NamePool::Id i = 0; i < count; ++i) {
            if (isSet(cancel))
                return std::nullopt;
            readings = readingsOf(names[i]);
            store.add(readings);
            if (readings.bothOrders)
                ++bothWaysNames;
            else
                knownWays += std::size_t(std::count_if(readings.ways.begin(), readings.ways.end(),
                                                       [](const auto& way) { return !way.given.empty(); }));
        }
        // The readings of the spellings whose order is known (a comma, a final
        // initial, a particle), by surname: what tells the others how to read
        // themselves. The surname alone tells nothing.
        AgreeingIndex known(store);
        std::vector<std::uint64_t> knownKeys;
        AgreeingIndex bothWays(store);  // by the surname first
        known.reserve(knownWays);
        knownKeys.reserve(knownWays);
        bothWays.reserve(bothWaysNames);
        for (NamePool::Id i = 0; i < count; ++i) {
            if (isSet(cancel))
                return std::nullopt;
            store.read(i, readings);
            if (readings.bothOrders)
                bothWays.add(readings.ways.front().surname, i, 0);
            else
                for (std::uint32_t w = 0; w < readings.ways.size(); ++w)
                    if (!readings.ways[w].given.empty()) {
                        known.add(readings.ways[w].surname, i, w);
                        knownKeys.push_back(hashOf(keyOf(readings.ways[w])));
                    }
        }
        if (!known.sort(cancel) || !bothWays.sort(cancel) || !sortPolled(knownKeys, std::less<>(), cancel))
            return std::nullopt;
        knownKeys.erase(std::unique(knownKeys.begin(), knownKeys.end()), knownKeys.end());

        std::vector<pgn_text::PlayerName> them(1), sought(1);
        Readings other;
        for (NamePool::Id i = 0; i < count; ++i) {
            if (isSet(cancel))
                return std::nullopt;
            store.read(i, readings);
            const std::vector<pgn_text::PlayerName>& ways = readings.ways;
            // The reading that most of those agree with, given names and all
            // ("Kasparov, G." with "Garry Kasparov", "Alexander, Conel" not with
            // "Chistiakov Alexander"); on a tie, the one more of them agree with
            // on a first name written out, then the first.
            std::vector<std::pair<int, int>> votes(ways.size());
            for (std::size_t w = 0; ways.size() > 1 && w < ways.size(); ++w) {
                sought.front() = ways[w];
                known.any(ways[w].surname, firstGivenOf(ways[w]), [&](const AgreeingIndex::Entry& entry) {
                    if (entry.name == i)
                        return false;
                    store.readWay(entry.name, entry.way, them.front());
                    if (pgn_text::namesPlayer(them, sought, false)) {
                        ++votes[w].first;
                        votes[w].second +=
                            lettersOf(them.front().given.front()) > 1 && lettersOf(ways[w].given.front()) > 1;
                    }
                    return false;
                });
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
                const std::string whole = wholeKeyOf(readings);
                sought.front() = ways.front();
                return bothWays.any(ways.front().surname, firstGivenOf(ways.front()),
                                    [&](const AgreeingIndex::Entry& entry) {
                                        store.read(entry.name, other);
                                        them.front() = other.ways.front();
                                        return wholeKeyOf(other) != whole && pgn_text::namesPlayer(them, sought, false);
                                    });
            };
            const bool undecided =
                readings.bothOrders && surnameFirst && givenFirst &&
                (most.first > 0 ||
                 (!std::binary_search(knownKeys.begin(), knownKeys.end(), hashOf(keyOf(ways.front()))) && !readsSo()));
            std::string key = undecided ? wholeKeyOf(readings) : keyOf(ways[best]);
            const bool hasInitial = !key.empty() && !undecided && key.find(' ') != std::string::npos;
            if (key.empty())
                key = names[i];  // no letters: kept apart
            keys.ofName[i] = keys.keys.add(key);
            if (keys.ofName[i] == initialled.size())
                initialled.push_back(false);
            if (hasInitial)
                initialled[keys.ofName[i]] = true;
        }
    }
    // The surname alone names the one player of that surname, when there is one.
    struct KeyOf {
        std::uint64_t surname;
        NamePool::Id key;
        bool operator<(const KeyOf& other) const { return std::tie(surname, key) < std::tie(other.surname, other.key); }
    };
    const auto surnameOf = [](std::string_view key) { return key.substr(0, key.find(' ')); };
    std::vector<KeyOf> withInitial;
    for (NamePool::Id key = 0; key < keys.keys.size(); ++key)
        if (initialled[key])
            withInitial.push_back({hashOf(surnameOf(keys.keys[key])), key});
    if (!sortPolled(withInitial, std::less<>(), cancel))
        return std::nullopt;
    for (NamePool::Id i = 0; i < count; ++i) {
        if (isSet(cancel))
            return std::nullopt;
        const std::string_view key = keys.of(i);
        if (key.find(' ') != std::string_view::npos)
            continue;
        NamePool::Id only = NamePool::kNone;
        std::size_t found = 0;
        const auto [from, to] = withSurname(withInitial, hashOf(key));
        for (auto entry = from; entry != to; ++entry)
            if (surnameOf(keys.keys[entry->key]) == key) {
                only = entry->key;
                ++found;
            }
        if (found == 1)
            keys.ofName[i] = only;
    }
    return keys;
}

std::map<std::string, std::string> keysOf(const std::vector<std::string>& spellings)
{
    NamePool names;
    for (const std::string& spelling : spellings)
        names.add(spelling);
    const std::optional<PlayerKeys> keys = keysOf(names);
    std::map<std::string, std::string> byName;
    for (NamePool::Id name = 0; name < names.size(); ++name)
        byName.emplace(names[name], keys->of(name));
    return byName;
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
        if (!name.empty() && name != "?") {
            const NamePool::Id id = names_.add(name);
            if (id == tallies_.size())
                tallies_.emplace_back();
            tallies_[id].count(white, game.result, game.date, white ? game.whiteElo : game.blackElo);
        }
    }
}

void PlayersTable::add(const std::string& spelling, const SpellingTally& tally)
{
    if (spelling.empty() || spelling == "?")
        return;
    const NamePool::Id id = names_.add(spelling);
    if (id == tallies_.size())
        tallies_.emplace_back();
    tallies_[id].merge(tally);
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

bool PlayersTable::eachPlayer(const std::function<void(Player&&)>& take, const std::atomic<bool>* cancel) const
{
    const std::optional<PlayerKeys> keys = keysOf(names_, cancel);
    if (!keys)
        return false;
    // The spellings of each key, side by side: those of key k from first[k] to first[k + 1].
    const std::size_t keyCount = keys->keys.size();
    std::vector<NamePool::Id> first(keyCount + 1, 0);
    std::vector<std::uint64_t> games(keyCount, 0);
    for (NamePool::Id name = 0; name < names_.size(); ++name) {
        ++first[keys->ofName[name] + 1];
        games[keys->ofName[name]] += tallies_[name].games;
    }
    std::partial_sum(first.begin(), first.end(), first.begin());
    std::vector<NamePool::Id> spellings(names_.size());
    {
        std::vector<NamePool::Id> next(first.begin(), first.end() - 1);
        for (NamePool::Id name = 0; name < names_.size(); ++name)
            spellings[next[keys->ofName[name]]++] = name;
    }
    // A surname alone that joined a player leaves its own key with no spelling.
    std::vector<NamePool::Id> order;
    order.reserve(keyCount);
    for (NamePool::Id key = 0; key < keyCount; ++key)
        if (first[key + 1] > first[key])
            order.push_back(key);
    const auto before = [&](NamePool::Id a, NamePool::Id b) {
        return games[a] != games[b] ? games[a] > games[b] : keys->keys[a] < keys->keys[b];
    };
    if (!sortPolled(order, before, cancel))
        return false;

    for (std::size_t at = 0; at < order.size(); ++at) {
        if (at % 1024 == 0 && isSet(cancel))
            return false;
        const NamePool::Id key = order[at];
        Player player;
        player.key = keys->keys[key];
        for (NamePool::Id i = first[key]; i < first[key + 1]; ++i) {
            player.merge(tallies_[spellings[i]]);
            player.spellings.emplace_back(names_[spellings[i]], tallies_[spellings[i]].games);
        }
        std::sort(player.spellings.begin(), player.spellings.end(), [](const auto& a, const auto& b) {
            return a.second != b.second ? a.second > b.second : a.first < b.first;
        });
        player.name = player.spellings.front().first;
        take(std::move(player));
    }
    return true;
}

std::vector<Player> PlayersTable::players(const std::atomic<bool>* cancel) const
{
    std::vector<Player> players;
    if (!eachPlayer([&](Player&& player) { players.push_back(std::move(player)); }, cancel))
        players.clear();
    return players;
}

const char* const kPlayersTextHeader = "player\tgames\twhite\tblack\tscore\tfirst\tlast\telo\tspellings\n";

std::string playerText(const Player& p)
{
    std::string text = p.name + '\t' + std::to_string(p.games) + '\t' + std::to_string(p.asWhite) + '\t' +
                       std::to_string(p.asBlack) + '\t' + oneDecimal(p.score()) + '\t' +
                       (p.firstYear ? std::to_string(p.firstYear) : "-") + '\t' +
                       (p.lastYear ? std::to_string(p.lastYear) : "-") + '\t' +
                       (p.highestElo ? std::to_string(p.highestElo) : "-") + '\t';
    for (std::size_t i = 0; i < p.spellings.size(); ++i)
        text += (i ? "; " : "") + p.spellings[i].first + " (" + std::to_string(p.spellings[i].second) + ")";
    return text + '\n';
}

std::string playerJson(const Player& p)
{
    std::string text = "{\"player\":" + pgn_text::jsonString(p.name) + ",\"key\":" + pgn_text::jsonString(p.key) +
                       ",\"games\":" + std::to_string(p.games) + ",\"white\":" + std::to_string(p.asWhite) +
                       ",\"black\":" + std::to_string(p.asBlack) + ",\"score\":" + oneDecimal(p.score()) +
                       ",\"first\":" + (p.firstYear ? std::to_string(p.firstYear) : "null") +
                       ",\"last\":" + (p.lastYear ? std::to_string(p.lastYear) : "null") +
                       ",\"elo\":" + (p.highestElo ? std::to_string(p.highestElo) : "null") + ",\"spellings\":{";
    for (std::size_t i = 0; i < p.spellings.size(); ++i)
        text +=
            (i ? "," : "") + pgn_text::jsonString(p.spellings[i].first) + ":" + std::to_string(p.spellings[i].second);
    return text + "}}\n";
}

std::string playersText(const std::vector<Player>& players)
{
    std::string text = kPlayersTextHeader;
    for (const Player& p : players)
        text += playerText(p);
    return text;
}

std::string playersJson(const std::vector<Player>& players)
{
    std::string text;
    for (const Player& p : players)
        text += playerJson(p);
    return text;
}

}  // namespace players
