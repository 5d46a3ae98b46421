#include "programs/explorer/logic/TreeWork.h"

#include "programs/explorer/logic/GameTexts.h"
#include "programs/explorer/logic/IndexedTree.h"

#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>

namespace {

// How often a partial tree goes to the window.
constexpr qint64 kUpdateMs = 100;
// Games a thread takes at a time: the two cores share the file in stretches of this many.
constexpr std::size_t kStretch = 2048;
// Games read again one after another are read in one piece when no more than this lies between them.
constexpr std::uint64_t kGap = 64 << 10;

// One thread's share: stretches of games taken in turn, counted into a tree of its own.
struct Share {
    explicit Share(const chess::Position& position) : finder{positions::PositionTarget(position)}, tree(position.sideToMove()) {}
    positions::PositionFinder finder;
    positions::OpeningTree tree;
    std::uint64_t reached = 0;
    std::mutex mutex;  // guards tree and reached against a snapshot
};

std::uint64_t endOf(const GameList::Place& place)
{
    return place.offset + place.length;
}

TreeProgress snapshot(Share& a, Share& b, chess::Colour toMove, std::uint64_t done, std::uint64_t total)
{
    positions::OpeningTree tree(toMove);
    std::uint64_t reached = 0;
    for (Share* share : {&a, &b}) {
        const std::lock_guard lock(share->mutex);
        tree.merge(share->tree);
        reached += share->reached;
    }
    return {tree.lines(), done, total, reached, {}};
}

}  // namespace

void buildTree(JobRun<TreeProgress>& run, const ListSnapshot& games, const chess::Position& position,
               const positions::FirstMoves* kept, bool indexed)
{
    const std::vector<GameList::Place>& places = games.places;
    if (GameTexts probe(games.file, games.searched); !probe.isOpen()) {
        run.report(TreeProgress{{}, 0, places.size(), 0, probe.errorString()});
        return;
    }
    if (indexed) {
        if (std::optional<std::vector<positions::TreeLine>> lines = indexedTree(games, position, &run.cancelFlag())) {
            std::uint64_t reached = 0;  // each game that reaches the position is in one line
            for (const positions::TreeLine& line : *lines)
                reached += line.games;
            run.report(TreeProgress{std::move(*lines), places.size(), places.size(), reached, {}, true});
            return;
        }
        if (run.cancelled())
            return;
    }
    Share first(position), second(position);
    Share* const shares[] = {&first, &second};
    std::atomic<std::size_t> nextStretch{0};
    std::atomic<std::uint64_t> done{0};
    std::atomic<bool> changed{false};
    // A partial tree now and then, from whichever thread is between stretches:
    // one at a time, so they come in the order taken.
    std::mutex reporting;
    QElapsedTimer sinceReport;
    sinceReport.start();
    const auto reportNow = [&] {
        const std::unique_lock lock(reporting, std::try_to_lock);
        if (!lock || sinceReport.elapsed() < kUpdateMs || run.cancelled() || changed)
            return;
        run.report(snapshot(first, second, position.sideToMove(), done, places.size()));
        sinceReport.restart();
    };
    run.inParts(2, [&](std::size_t part) {
        Share& share = *shares[part];
        GameTexts texts(games.file, games.searched);
        std::optional<positions::FirstMovesTree> counter;
        if (kept)
            counter.emplace(*kept, position);
        std::vector<std::size_t> toRead;
        for (std::size_t stretch; (stretch = nextStretch.fetch_add(1)) * kStretch < places.size();) {
            const std::size_t begin = stretch * kStretch, end = std::min(places.size(), begin + kStretch);
            toRead.clear();
            if (counter) {
                positions::OpeningTree counted(position.sideToMove());
                const std::uint64_t reached = counter->count(begin, end, counted, toRead);
                const std::lock_guard lock(share.mutex);
                share.tree.merge(counted);
                share.reached += reached;
            } else {
                for (std::size_t i = begin; i < end; ++i)
                    toRead.push_back(i);
            }
            std::uint64_t readUpTo = 0;
            for (std::size_t next = 0; next < toRead.size(); ++next) {
                if (run.cancelled())
                    return;
                const GameList::Place& place = places[toRead[next]];
                if (readUpTo < endOf(place)) {
                    // Games close together are read in one piece; one far from the others, alone.
                    std::size_t last = next;
                    while (last + 1 < toRead.size() && places[toRead[last + 1]].offset <= endOf(places[toRead[last]]) + kGap)
                        ++last;
                    readUpTo = endOf(places[toRead[last]]);
                }
                const std::string_view game = texts.at(place, readUpTo);
                if (texts.changed()) {
                    changed = true;
                    return;
                }
                const positions::PositionHit hit = share.finder.find(game);
                if (hit.reached) {
                    const std::lock_guard lock(share.mutex);
                    share.tree.add(hit, game);
                    ++share.reached;
                }
            }
            done += end - begin;
            reportNow();
        }
    });
    if (changed)  // a tree of another file's bytes would be wrong without a word
        run.report(TreeProgress{{}, places.size(), places.size(), 0, changedSinceSearched(games.file)});
    else if (!run.cancelled())
        run.report(snapshot(first, second, position.sideToMove(), places.size(), places.size()));
}
