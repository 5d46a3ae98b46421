#include "programs/explorer/logic/TreeWork.h"

#include "programs/explorer/logic/GameTexts.h"

#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

// How often a partial tree goes to the window.
constexpr qint64 kUpdateMs = 100;
// Games a thread takes at a time: the two cores share the file in stretches of this many.
constexpr std::size_t kStretch = 2048;

// One thread's share: stretches of games taken in turn, counted into a tree of its own.
struct Share {
    explicit Share(const chess::Position& position) : finder{positions::PositionTarget(position)}, tree(position.sideToMove()) {}
    positions::PositionFinder finder;
    positions::OpeningTree tree;
    std::uint64_t reached = 0;
    std::mutex mutex;  // guards tree and reached against a snapshot
};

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

void buildTree(JobRun<TreeProgress>& run, const ListSnapshot& games, const chess::Position& position)
{
    const std::vector<GameList::Place>& places = games.places;
    if (GameTexts probe(games.file, games.searched); !probe.isOpen()) {
        run.report(TreeProgress{{}, 0, places.size(), 0, probe.errorString()});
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
        for (std::size_t stretch; (stretch = nextStretch.fetch_add(1)) * kStretch < places.size();) {
            const std::size_t end = std::min(places.size(), (stretch + 1) * kStretch);
            const std::uint64_t stretchEnd = places[end - 1].offset + places[end - 1].length;
            for (std::size_t i = stretch * kStretch; i < end; ++i) {
                if (run.cancelled())
                    return;
                const std::string_view game = texts.at(places[i], stretchEnd);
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
            done += end - stretch * kStretch;
            reportNow();
        }
    });
    if (changed)  // a tree of another file's bytes would be wrong without a word
        run.report(TreeProgress{{}, places.size(), places.size(), 0, changedSinceSearched(games.file)});
    else if (!run.cancelled())
        run.report(snapshot(first, second, position.sideToMove(), places.size(), places.size()));
}
