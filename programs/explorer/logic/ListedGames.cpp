/*
 * Keeps one snapshot of the listed games, made once per list and shared by pointer, and runs four
 * background jobs over it: naming openings, finding repeats, keeping first moves for the tree, and
 * exporting. The constructor wires each job's results into a member field and a signal. Each job
 * captures the shared pointer, so a snapshot that is replaced stays alive for a job still reading
 * it. clear() comes before any new snapshot, and findRepeats and exportGames act only while the
 * list they are given is as long as the snapshot.
 */
#include "programs/explorer/logic/ListedGames.h"

#include "programs/explorer/logic/GameExport.h"

#include <algorithm>

namespace {

// Naming and keeping first moves can wait for the window, so they run at idle priority.
JobOptions idle()
{
    JobOptions options;
    options.priority = QThread::IdlePriority;
    return options;
}

// The job's own thread plus one helper per other core, e.g. 8 cores give 7 helpers; max keeps at
// least zero helpers when Qt reports no count.
JobOptions everyCore()
{
    JobOptions options;
    options.helpers = std::max(1, QThread::idealThreadCount()) - 1;
    return options;
}

}  // namespace

ListedGames::ListedGames(QObject* parent)
    : QObject(parent), naming_(idle()), findingRepeats_(everyCore()), keeping_(idle())
{
    keeping_.onResult([this](KeptMoves kept) {
        firstMoves_ = std::move(kept);
        emit firstMovesKept();
    });
    naming_.onResult([this](OpeningBatch batch) {
        // An error ends naming: the names already appended stay, and this batch adds none.
        if (!batch.error.isEmpty())
            return emit fileUnreadable(batch.error);
        // Batches arrive in found order, each starting where the last ended, so appending keeps
        // openings_ indexed by found order.
        openings_.insert(openings_.end(), batch.names.begin(), batch.names.end());
        emit openingsNamed(batch.first, batch.names.size());
    });
    findingRepeats_.onProgress([this](qint64 done, qint64 total) { emit repeatsProgress(done, total); });
    findingRepeats_.onResult([this](Repeats repeats) { repeats_ = std::move(repeats); });
    findingRepeats_.onFinished([this] { emit repeatsEnded(); });
    exporting_.onResult([this](const QString& error) { emit exportEnded(error); });
}

void ListedGames::setList(const QString& file, const FileStamp& searched, const GameList& list)
{
    clear();
    snapshot_ = std::make_shared<const ListSnapshot>(ListSnapshot{file, searched, list.placesInFoundOrder()});
    if (snapshot_->places.empty())
        return;
    // The job holds its own copy of the shared pointer, not the member, so a later clear() cannot
    // free what it reads.
    naming_.start([games = snapshot_](JobRun<OpeningBatch>& run) { nameOpenings(run, *games); });
}

void ListedGames::gameRewritten(const FileStamp& stamp, const GameList& list, std::size_t found,
                                const positions::OpeningName* opening)
{
    if (!snapshot_)
        return;
    // The rewritten game may now repeat others or no longer do so, and its first moves have
    // changed.
    findingRepeats_.cancel();
    repeats_.reset();
    keeping_.cancel();  // the first moves kept are the game's as it was: read again when next asked
    firstMoves_.reset();
    snapshot_ = std::make_shared<const ListSnapshot>(ListSnapshot{snapshot_->file, stamp, list.placesInFoundOrder()});
    // Only a game already named takes the given opening; if naming is still running it restarts
    // below and names every game anew.
    if (found < openings_.size())
        openings_[found] = opening;
    // Naming still under way read the file as it was: it starts again on the file as it is.
    if (naming_.busy()) {
        naming_.cancel();
        openings_.clear();
        naming_.start([games = snapshot_](JobRun<OpeningBatch>& run) { nameOpenings(run, *games); });
    }
}

KeptMoves ListedGames::firstMovesForTree()
{
    // Starts at most one run and none once moves are kept; callers get empty KeptMoves until
    // firstMovesKept is emitted.
    if (!firstMoves_ && snapshot_ && !snapshot_->places.empty() && !keeping_.busy())
        keeping_.start([games = snapshot_](JobRun<KeptMoves>& run) { keepFirstMoves(run, *games); });
    return firstMoves_;
}

void ListedGames::clear()
{
    keeping_.cancel();
    firstMoves_.reset();
    naming_.cancel();
    findingRepeats_.cancel();
    snapshot_.reset();
    openings_.clear();
    repeats_.reset();
}

void ListedGames::findRepeats(const GameList& list)
{
    // A different length means the list no longer matches the snapshot, whose found indices the
    // repeats refer to.
    if (!snapshot_ || repeats_ || findingRepeats_.busy() || list.size() != snapshot_->places.size())
        return;
    auto input = std::make_shared<const RepeatInput>(repeatInputOf(list));
    findingRepeats_.start(
        [games = snapshot_, input](JobRun<Repeats>& run) { ::findRepeats(run, *games, *input); });
}

std::size_t ListedGames::exportGames(const GameList& list, bool withoutRepeats, const QString& target)
{
    if (!snapshot_ || list.size() != snapshot_->places.size() || (withoutRepeats && !repeats_))
        return 0;
    std::vector<GameList::Place> places;
    places.reserve(list.size());
    for (std::size_t row = 0; row < list.size(); ++row) {
        const std::size_t found = list.foundAt(row);
        // firstOf maps each game to the first of its group: if games 3 and 7 repeat, firstOf[7] is
        // 3, so only game 3 is written.
        if (!withoutRepeats || repeats_->firstOf[found] == found)
            places.push_back(snapshot_->places[found]);
    }
    const std::size_t count = places.size();
    // The job copies file, stamp and places rather than the snapshot, which is why the export
    // survives clear().
    exporting_.start([source = snapshot_->file, searched = snapshot_->searched, places = std::move(places),
                      target](JobRun<QString>& run) { run.report(::exportGames(source, searched, places, target)); });
    // The count of games queued, returned before writing finishes; exportEnded reports how it
    // went.
    return count;
}
