#include "programs/explorer/logic/IndexedTree.h"

#include "lib/position_index/PositionIndex.h"

#include <algorithm>

namespace {

// A part of the file's games is counted from the games the index finds when
// they are at most this many for each game listed; else reading the games
// listed is quicker (a shallow position over one player's games): each game
// found costs about half as much as a game read, warm.
constexpr std::uint64_t kFoundPerListed = 2;

}  // namespace

std::optional<std::vector<positions::TreeLine>> indexedTree(const ListSnapshot& games, const chess::Position& position,
                                                            const std::atomic<bool>* cancel)
{
    using position_index::IndexedGame;
    using position_index::IndexedHit;
    const std::optional<position_index::PositionIndex> index =
        position_index::PositionIndex::openFresh(QFile::encodeName(games.file).toStdString());
    // The index is of the file as it is; the list's places hold while it is as searched.
    if (!index || FileStamp::of(games.file) != games.searched)
        return std::nullopt;
    std::optional<std::vector<positions::TreeLine>> every = index->tree(position, cancel);
    if (!every || games.places.size() == index->gameCount())  // a part of the file's games holds fewer
        return every;
    std::uint64_t reaching = 0;
    for (const positions::TreeLine& line : *every)
        reaching += line.games;
    if (reaching > kFoundPerListed * games.places.size())
        return std::nullopt;

    const std::optional<std::vector<IndexedHit>> found = index->games(position, cancel);
    if (!found)
        return std::nullopt;
    std::vector<std::uint64_t> listed;
    listed.reserve(games.places.size());
    for (const GameList::Place& place : games.places)
        listed.push_back(place.offset);
    if (!std::is_sorted(listed.begin(), listed.end()))
        std::sort(listed.begin(), listed.end());
    std::vector<std::uint64_t> numbers;
    numbers.reserve(found->size());
    for (const IndexedHit& hit : *found)
        numbers.push_back(hit.game);
    // Both in file order: one walk along the two.
    positions::OpeningTree tree(position.sideToMove());
    auto hit = found->begin();
    auto place = listed.begin();
    index->forGames(numbers, [&](std::uint64_t number, const IndexedGame& game) {
        while (hit->game != number)
            ++hit;
        place = std::lower_bound(place, listed.end(), game.offset);
        if (place != listed.end() && *place == game.offset)
            tree.add(hit->hit, game.facts);
    });
    if (cancel && cancel->load())
        return std::nullopt;
    return tree.lines();
}
