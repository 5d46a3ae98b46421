/*
 * Builds an opening tree on a worker thread from the places of games in one PGN file, and reports
 * to a QPromise. buildTree memory-maps the file and visits the places sorted by offset. It asks a
 * PositionFinder whether each game reaches the given position, and adds only the games that do to
 * the tree. A snapshot of the tree lines and counts goes out whenever at least 100 ms have passed
 * since the last one, and one final snapshot closes the run.
 */
#include "explorer/TreeWork.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>

namespace {

// How often a partial tree goes to the window.
constexpr qint64 kUpdateMs = 100;

TreeProgress snapshot(const positions::OpeningTree& tree, std::uint64_t done, std::uint64_t total,
                      std::uint64_t reached)
{
    // The empty last member is the error text, which a snapshot never carries.
    return {tree.lines(), done, total, reached, {}};
}

}  // namespace

void buildTree(QPromise<TreeProgress>& promise, const QString& file, const std::vector<GameList::Place>& places,
               const chess::Position& position)
{
    QFile in(file);
    const uchar* bytes = nullptr;
    if (in.open(QIODevice::ReadOnly) && in.size() > 0)
        bytes = in.map(0, in.size());
    // An empty file maps to nothing as well, so it also produces a single result with zero done,
    // the full count as total, and in.errorString() as the error.
    if (!bytes) {
        promise.addResult(TreeProgress{{}, 0, places.size(), 0, in.errorString()});
        return;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes), std::size_t(in.size()));

    // In file order, so that the file is read front to back.
    std::vector<GameList::Place> ordered = places;
    std::sort(ordered.begin(), ordered.end(),
              [](const GameList::Place& a, const GameList::Place& b) { return a.offset < b.offset; });
    positions::PositionFinder finder{positions::PositionTarget(position)};
    positions::OpeningTree tree(position.sideToMove());
    std::uint64_t reached = 0;
    QElapsedTimer clock;
    clock.start();
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        // A cancelled build returns without a final snapshot.
        if (promise.isCanceled())
            return;
        const GameList::Place& place = ordered[i];
        if (place.offset >= text.size())
            continue;  // the file shrank since it was searched
        // The length is clipped to the end of the map, so a place running past a shrunken file
        // reads only what remains.
        const std::string_view game = text.substr(place.offset, std::min<std::uint64_t>(place.length, text.size() - place.offset));
        const positions::PositionHit hit = finder.find(game);
        if (hit.reached) {
            tree.add(hit, game);
            ++reached;
        }
        if (clock.elapsed() >= kUpdateMs) {
            promise.addResult(snapshot(tree, i + 1, ordered.size(), reached));
            clock.restart();
        }
    }
    // The final result reports done equal to total, with places skipped by the offset check
    // counted as done.
    promise.addResult(snapshot(tree, ordered.size(), ordered.size(), reached));
}
