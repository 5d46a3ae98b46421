#include "programs/explorer/logic/ListedGames.h"

#include "programs/explorer/logic/GameExport.h"

#include <algorithm>

namespace {

JobOptions idle()
{
    JobOptions options;
    options.priority = QThread::IdlePriority;
    return options;
}

JobOptions everyCore()
{
    JobOptions options;
    options.helpers = std::max(1, QThread::idealThreadCount()) - 1;
    return options;
}

}  // namespace

ListedGames::ListedGames(QObject* parent) : QObject(parent), naming_(idle()), findingRepeats_(everyCore())
{
    naming_.onResult([this](OpeningBatch batch) {
        if (!batch.error.isEmpty())
            return emit fileUnreadable(batch.error);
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
    naming_.start([games = snapshot_](JobRun<OpeningBatch>& run) { nameOpenings(run, *games); });
}

void ListedGames::clear()
{
    naming_.cancel();
    findingRepeats_.cancel();
    snapshot_.reset();
    openings_.clear();
    repeats_.reset();
}

void ListedGames::findRepeats(const GameList& list)
{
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
        if (!withoutRepeats || repeats_->firstOf[found] == found)
            places.push_back(snapshot_->places[found]);
    }
    const std::size_t count = places.size();
    exporting_.start([source = snapshot_->file, searched = snapshot_->searched, places = std::move(places),
                      target](JobRun<QString>& run) { run.report(::exportGames(source, searched, places, target)); });
    return count;
}
