#include "programs/explorer/TreeWork.h"

#include "programs/explorer/GameTexts.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// How often a partial tree goes to the window.
constexpr qint64 kUpdateMs = 100;
// Games a thread takes at a time: the two cores share the file in such runs.
constexpr std::size_t kRun = 2048;

// One of the two threads' share: runs of games taken in turn, counted into a tree of its own.
struct Share {
    explicit Share(const chess::Position& position) : finder{positions::PositionTarget(position)}, tree(position.sideToMove()) {}
    positions::PositionFinder finder;
    positions::OpeningTree tree;
    std::uint64_t reached = 0;
    std::mutex mutex;  // guards tree and reached against a snapshot
};

void work(const QString& file, const std::vector<GameList::Place>& places, std::atomic<std::size_t>& nextRun,
          std::atomic<std::uint64_t>& done, const QPromise<TreeProgress>& promise, Share& share)
{
    GameTexts texts(file);
    for (std::size_t run; (run = nextRun.fetch_add(1)) * kRun < places.size();) {
        const std::size_t end = std::min(places.size(), (run + 1) * kRun);
        const std::uint64_t runEnd = places[end - 1].offset + places[end - 1].length;
        for (std::size_t i = run * kRun; i < end; ++i) {
            if (promise.isCanceled())
                return;
            const std::string_view game = texts.at(places[i], runEnd);
            const positions::PositionHit hit = share.finder.find(game);
            if (hit.reached) {
                const std::lock_guard lock(share.mutex);
                share.tree.add(hit, game);
                ++share.reached;
            }
        }
        done += end - run * kRun;
    }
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

void buildTree(QPromise<TreeProgress>& promise, const QString& file, const ListedPlaces& places,
               const chess::Position& position)
{
    if (GameTexts probe(file); !probe.isOpen()) {
        promise.addResult(TreeProgress{{}, 0, places->size(), 0, probe.errorString()});
        return;
    }
    const std::vector<GameList::Place>& ordered = *places;
    Share first(position), second(position);
    std::atomic<std::size_t> nextRun{0};
    std::atomic<std::uint64_t> done{0};
    // The second core's share runs at idle priority: it takes what the window leaves.
    std::unique_ptr<QThread> helper(QThread::create([&] { work(file, ordered, nextRun, done, promise, second); }));
    helper->start(QThread::IdlePriority);
    // Partial trees while the two count; woken at once at the end, so that a
    // cancelled tree never keeps the window waiting.
    std::mutex ending;
    std::condition_variable ended;
    bool finished = false;
    std::thread reporter([&] {
        std::unique_lock lock(ending);
        while (!ended.wait_for(lock, std::chrono::milliseconds(kUpdateMs), [&] { return finished; }))
            if (!promise.isCanceled())
                promise.addResult(snapshot(first, second, position.sideToMove(), done, ordered.size()));
    });
    work(file, ordered, nextRun, done, promise, first);
    helper->wait();
    {
        const std::lock_guard lock(ending);
        finished = true;
    }
    ended.notify_one();
    reporter.join();
    if (!promise.isCanceled())
        promise.addResult(snapshot(first, second, position.sideToMove(), ordered.size(), ordered.size()));
}
