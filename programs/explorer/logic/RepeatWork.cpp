/*
 * Finds the games of a list that repeat one another. repeatInputOf copies each game's White, Black
 * and Result as indices into text vectors, with each text stored once. findRepeats then keys each
 * name once and splits the games into one part per ideal thread. In each part, hashRange hashes
 * each game's player keys, result and text, read by its own GameTexts, into a shared hashes
 * vector. Once every part succeeds, each game points to the first game with its hash, and the
 * repeat and group counts are reported.
 */
#include "programs/explorer/logic/RepeatWork.h"

#include "programs/explorer/logic/GameList.h"
#include "programs/explorer/logic/GameTexts.h"
#include "lib/players/DuplicateFinder.h"
#include "lib/players/PlayersTable.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <unordered_map>

RepeatInput repeatInputOf(const GameList& list)
{
    RepeatInput input;
    input.white.reserve(list.size());
    input.black.reserve(list.size());
    input.result.reserve(list.size());
    // UINT32_MAX marks an id that has no index yet. Names and results keep separate maps because
    // they index separate vectors.
    std::vector<std::uint32_t> nameOfId(list.distinctTexts(), UINT32_MAX), resultOfId(list.distinctTexts(), UINT32_MAX);
    // The first time an id is seen, it takes the next index and its text is copied: ids 7, 3, 7
    // give 0, 1, 0.
    const auto indexOf = [&](StringPool::Id id, std::vector<std::uint32_t>& indexOfId, std::vector<std::string>& texts) {
        if (indexOfId[id] == UINT32_MAX) {
            indexOfId[id] = std::uint32_t(texts.size());
            texts.emplace_back(list.textOfId(id));
        }
        return indexOfId[id];
    };
    for (std::size_t found = 0; found < list.size(); ++found) {
        input.white.push_back(indexOf(list.idOf(found, GameList::White), nameOfId, input.names));
        input.black.push_back(indexOf(list.idOf(found, GameList::Black), nameOfId, input.names));
        input.result.push_back(indexOf(list.idOf(found, GameList::Result), resultOfId, input.results));
    }
    return input;
}

namespace {

// The hashes of the games of [first, last), read with a reader of their own.
bool hashRange(JobRun<Repeats>& run, const ListSnapshot& games, const RepeatInput& input,
               const std::vector<std::string>& keys, std::size_t first, std::size_t last,
               std::vector<std::uint64_t>& hashes, std::atomic<std::size_t>& done)
{
    // Each part opens its own reader, so the threads share no file position.
    GameTexts texts(games.file, games.searched);
    if (!texts.isOpen())
        return false;
    players::DuplicateFinder finder({});
    for (std::size_t found = first; found < last; ++found) {
        // Cancellation and progress are checked once per 1024 games. `done` is raised by the size
        // of the coming block, so a part of 2500 games adds 1024, 1024 and then 452.
        if ((found - first) % 1024 == 0) {
            if (run.cancelled())
                return false;
            run.setProgress(qint64(done += std::min<std::size_t>(1024, last - found)), qint64(games.places.size()));
        }
        // Players go in by their keys, so spellings that share a key hash alike. Each part writes
        // only its own slots of `hashes`.
        hashes[found] = finder.hashOf(keys[input.white[found]], keys[input.black[found]],
                                      input.results[input.result[found]], texts.at(games.places[found]));
        // A change reported by the reader fails the part, so no result is reported.
        if (texts.changed())
            return false;
    }
    return true;
}

}  // namespace

void findRepeats(JobRun<Repeats>& run, const ListSnapshot& games, const RepeatInput& input)
{
    // Names are keyed once each, however many games they have.
    const std::map<std::string, std::string> keyOfName = players::keysOf(input.names);
    std::vector<std::string> keys;
    keys.reserve(input.names.size());
    for (const std::string& name : input.names)
        keys.push_back(keyOfName.at(name));
    // Reading the moves is the work: each core takes a part of the list,
    // reading the file from where its part starts.
    const std::size_t count = games.places.size();
    // There is at least one part even when idealThreadCount gives less than 1.
    const std::size_t parts = std::size_t(std::max(1, QThread::idealThreadCount()));
    std::vector<std::uint64_t> hashes(count);
    std::atomic<std::size_t> done{0};
    std::atomic<bool> complete{true};
    run.setProgress(0, qint64(count));
    run.inParts(parts, [&](std::size_t part) {
        // These bounds cover every game exactly once: 10 games in 4 parts give 0–2, 2–5, 5–7 and
        // 7–10.
        if (!hashRange(run, games, input, keys, count * part / parts, count * (part + 1) / parts, hashes, done))
            complete = false;
    });
    if (!complete)
        return;  // cancelled, or the file could not be opened again

    Repeats repeats;
    repeats.firstOf.reserve(count);
    std::unordered_map<std::uint64_t, std::uint32_t> firstOfHash;
    for (std::size_t found = 0; found < count; ++found) {
        // emplace keeps the earliest game for each hash. Later games with that hash get it through
        // first->second and count as repeats.
        const auto [first, isNew] = firstOfHash.emplace(hashes[found], std::uint32_t(found));
        repeats.firstOf.push_back(first->second);
        repeats.repeats += !isNew;
    }
    // A group is a first game that another repeats.
    std::vector<bool> repeated(count);
    for (std::size_t found = 0; found < count; ++found)
        if (repeats.firstOf[found] != found)
            repeated[repeats.firstOf[found]] = true;
    for (const bool first : repeated)
        repeats.groups += first;
    run.report(std::move(repeats));
}
