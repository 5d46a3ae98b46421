/*
 * Finds games that repeat one another in two steps. RepeatInput::of copies from the list, on the
 * window's thread, each game's player indexes and result, plus one key per distinct name.
 * findRepeats then reads each game's text and groups games by a hash of both keys, the result and
 * the text; the first game with a hash heads its group.
 */
#include "explorer/RepeatWork.h"

#include "explorer/GameList.h"
#include "explorer/GameTexts.h"
#include "players/DuplicateFinder.h"
#include "players/PlayersTable.h"

#include <unordered_map>

RepeatInput RepeatInput::of(const GameList& list, const ListedPlaces& places)
{
    // Names are keyed once each, however many games they have.
    std::vector<std::string> names;
    // Maps a pool id to its index in names, with UINT32_MAX marking an id not yet seen. A name
    // first met in game 3 gets the next index, and every later game reuses it.
    std::vector<std::uint32_t> keyOfId(list.distinctTexts(), UINT32_MAX);
    RepeatInput input;
    input.places = places;
    for (std::size_t found = 0; found < list.size(); ++found)
        for (const GameList::Column column : {GameList::White, GameList::Black}) {
            const StringPool::Id id = list.idOf(found, column);
            if (keyOfId[id] == UINT32_MAX) {
                keyOfId[id] = std::uint32_t(names.size());
                names.emplace_back(list.textOfId(id));
            }
            (column == GameList::White ? input.white : input.black).push_back(keyOfId[id]);
        }
    for (std::size_t found = 0; found < list.size(); ++found)
        input.results.emplace_back(list.textOfId(list.idOf(found, GameList::Result)));
    // Keys are computed for all distinct names at once, then read back in names order so
    // input.keys lines up with the indexes.
    const std::map<std::string, std::string> keys = players::keysOf(names);
    for (const std::string& name : names)
        input.keys.push_back(keys.at(name));
    return input;
}

void findRepeats(QPromise<Repeats>& promise, const QString& file, const RepeatInput& input)
{
    const std::vector<GameList::Place>& places = *input.places;
    GameTexts texts(file);
    if (!texts.isOpen())
        return;
    // The range is capped at INT32_MAX because Qt's progress values are ints.
    promise.setProgressRange(0, int(std::min<std::size_t>(places.size(), INT32_MAX)));
    players::DuplicateFinder finder({});
    std::unordered_map<std::uint64_t, std::uint32_t> firstOfHash;
    Repeats repeats;
    repeats.firstOf.reserve(places.size());
    for (std::size_t found = 0; found < places.size(); ++found) {
        if (promise.isCanceled())
            return;
        if (found % 4096 == 0)
            promise.setProgressValue(int(found));
        const std::uint64_t hash = finder.hashOf(input.keys[input.white[found]], input.keys[input.black[found]],
                                                 input.results[found], texts.at(places[found]));
        // emplace keeps the first game for a hash. A later game with the same hash gets that first
        // game's index and counts as a repeat.
        const auto [first, isNew] = firstOfHash.emplace(hash, std::uint32_t(found));
        repeats.firstOf.push_back(first->second);
        repeats.repeats += !isNew;
    }
    // A group is a first game that another repeats.
    std::vector<bool> repeated(places.size());
    // If games 0, 4 and 7 share a hash, firstOf holds 0 for each, game 0 is marked, and one group
    // is counted.
    for (std::size_t found = 0; found < places.size(); ++found)
        if (repeats.firstOf[found] != found)
            repeated[repeats.firstOf[found]] = true;
    for (const bool first : repeated)
        repeats.groups += first;
    promise.addResult(std::move(repeats));
}
