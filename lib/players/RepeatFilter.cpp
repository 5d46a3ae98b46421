#include "lib/players/RepeatFilter.h"

namespace players {

namespace {

// Games a thread takes at once: enough that handing them over costs little.
constexpr std::size_t kBatchGames = 256;

}  // namespace

RepeatFilter::RepeatFilter(const std::map<std::string, std::string>& keys, unsigned threads, Kept kept)
    : kept_(std::move(kept))
{
    for (unsigned i = 0; i < std::max(1u, threads); ++i)
        finders_.push_back(std::make_unique<DuplicateFinder>(keys));
}

RepeatFilter::~RepeatFilter()
{
    for (auto& work : working_)
        work.wait();
}

void RepeatFilter::add(pgn_scan::GameRecord game)
{
    filling_.games.push_back(std::move(game));
    if (filling_.games.size() == kBatchGames)
        send();
}

void RepeatFilter::send()
{
    // A finder is used by one batch at a time: the batch before it with the
    // same finder is taken first.
    if (working_.size() == finders_.size())
        takeOldest();
    DuplicateFinder* finder = finders_[batchesSent_++ % finders_.size()].get();
    working_.push_back(std::async(std::launch::async, [finder, batch = std::move(filling_)]() mutable {
        batch.hashes.reserve(batch.games.size());
        for (const pgn_scan::GameRecord& game : batch.games)
            batch.hashes.push_back(
                finder->hashOf(finder->keyOf(game.white), finder->keyOf(game.black), game.result, game.text));
        return std::move(batch);
    }));
    filling_ = Batch{};
}

void RepeatFilter::takeOldest()
{
    const Batch batch = working_.front().get();
    working_.pop_front();
    for (std::size_t i = 0; i < batch.games.size(); ++i)
        if (seen_.insert(batch.hashes[i]).second)
            kept_(batch.games[i]);
}

void RepeatFilter::finish()
{
    if (!filling_.games.empty())
        send();
    while (!working_.empty())
        takeOldest();
}

}  // namespace players
