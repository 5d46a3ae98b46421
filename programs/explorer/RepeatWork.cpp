#include "programs/explorer/RepeatWork.h"

#include "programs/explorer/GameList.h"
#include "programs/explorer/GameTexts.h"
#include "lib/players/DuplicateFinder.h"
#include "lib/players/PlayersTable.h"

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <unordered_map>

namespace {

// What the threads need of the list: per game, its players' keys and result.
struct RepeatInput {
    std::vector<std::uint32_t> white, black;  // per game found: an index into `keys`
    std::vector<StringPool::Id> results;      // per game found
    std::vector<std::string> keys;            // the players' keys
};

RepeatInput inputOf(const GameList& list)
{
    // Names are keyed once each, however many games they have.
    std::vector<std::string> names;
    std::vector<std::uint32_t> keyOfId(list.distinctTexts(), UINT32_MAX);
    RepeatInput input;
    input.white.reserve(list.size());
    input.black.reserve(list.size());
    input.results.reserve(list.size());
    for (std::size_t found = 0; found < list.size(); ++found) {
        for (const GameList::Column column : {GameList::White, GameList::Black}) {
            const StringPool::Id id = list.idOf(found, column);
            if (keyOfId[id] == UINT32_MAX) {
                keyOfId[id] = std::uint32_t(names.size());
                names.emplace_back(list.textOfId(id));
            }
            (column == GameList::White ? input.white : input.black).push_back(keyOfId[id]);
        }
        input.results.push_back(list.idOf(found, GameList::Result));
    }
    const std::map<std::string, std::string> keys = players::keysOf(names);
    for (const std::string& name : names)
        input.keys.push_back(keys.at(name));
    return input;
}

// The hashes of the games of [first, last), read with a reader of their own.
bool hashRange(const QString& file, const std::vector<GameList::Place>& places, const GameList& list,
               const RepeatInput& input, std::size_t first, std::size_t last, std::vector<std::uint64_t>& hashes,
               std::atomic<std::size_t>& done, const QPromise<Repeats>& promise)
{
    GameTexts texts(file);
    if (!texts.isOpen())
        return false;
    players::DuplicateFinder finder({});
    for (std::size_t found = first; found < last; ++found) {
        if ((found - first) % 1024 == 0) {
            if (promise.isCanceled())
                return false;
            done += std::min<std::size_t>(1024, last - found);
        }
        hashes[found] = finder.hashOf(input.keys[input.white[found]], input.keys[input.black[found]],
                                      list.textOfId(input.results[found]), texts.at(places[found]));
    }
    return true;
}

}  // namespace

void findRepeats(QPromise<Repeats>& promise, const QString& file, const ListedPlaces& listed, const GameList& list)
{
    const RepeatInput input = inputOf(list);
    const std::vector<GameList::Place>& places = *listed;
    // Reading the moves is the work: each core takes a part of the list,
    // reading the file from where its part starts.
    const std::size_t games = places.size();
    const std::size_t parts = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::uint64_t> hashes(games);
    std::atomic<std::size_t> done{0};
    std::vector<std::future<bool>> working;
    for (std::size_t part = 0; part < parts; ++part)
        working.push_back(std::async(std::launch::async, hashRange, std::cref(file), std::cref(places), std::cref(list),
                                     std::cref(input), games * part / parts, games * (part + 1) / parts,
                                     std::ref(hashes), std::ref(done), std::cref(promise)));
    promise.setProgressRange(0, int(std::min<std::size_t>(games, INT32_MAX)));
    bool complete = true;
    for (std::future<bool>& part : working) {
        while (part.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready)
            promise.setProgressValue(int(std::min<std::size_t>(done, INT32_MAX)));
        complete = part.get() && complete;
    }
    if (!complete)
        return;  // cancelled, or the file could not be opened again

    Repeats repeats;
    repeats.firstOf.reserve(games);
    std::unordered_map<std::uint64_t, std::uint32_t> firstOfHash;
    for (std::size_t found = 0; found < games; ++found) {
        const auto [first, isNew] = firstOfHash.emplace(hashes[found], std::uint32_t(found));
        repeats.firstOf.push_back(first->second);
        repeats.repeats += !isNew;
    }
    // A group is a first game that another repeats.
    std::vector<bool> repeated(games);
    for (std::size_t found = 0; found < games; ++found)
        if (repeats.firstOf[found] != found)
            repeated[repeats.firstOf[found]] = true;
    for (const bool first : repeated)
        repeats.groups += first;
    promise.addResult(std::move(repeats));
}
