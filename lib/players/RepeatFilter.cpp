#include "lib/players/RepeatFilter.h"

#include <algorithm>
#include <utility>

namespace players {

namespace {

// Games a thread takes at once: enough that handing them over costs little.
constexpr std::size_t kBatchGames = 256;

}  // namespace

RepeatFilter::RepeatFilter(NamePool spellings, PlayerKeys keys, unsigned threads, Kept kept)
    : spellings_(std::move(spellings)), keys_(std::move(keys)), kept_(std::move(kept))
{
    for (unsigned i = 0; i < std::max(1u, threads); ++i)
        finders_.push_back(std::make_unique<DuplicateFinder>(std::map<std::string, std::string>()));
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
    working_.push_back(std::async(std::launch::async, [this, finder, batch = std::move(filling_)]() mutable {
        // The keys are shared by every thread: they are only read.
        std::string whiteFound, blackFound;
        const auto keyOf = [&](const std::string& spelling, std::string& found) -> std::string_view {
            const NamePool::Id name = spellings_.find(spelling);
            if (name != NamePool::kNone)
                return keys_.of(name);
            return found = finder->keyOf(spelling);
        };
        batch.hashes.reserve(batch.games.size());
        for (const pgn_scan::GameRecord& game : batch.games)
            batch.hashes.push_back(
                finder->hashOf(keyOf(game.white, whiteFound), keyOf(game.black, blackFound), game.result, game.text));
        return std::move(batch);
    }));
    filling_ = Batch{};
}

bool RepeatFilter::isNew(std::uint64_t hash)
{
    if (hash == 0)
        return !std::exchange(seenZero_, true);
    if (4 * (seenCount_ + 1) > 3 * seen_.size()) {  // three quarters full at most
        std::vector<std::uint64_t> old(std::max<std::size_t>(1024, 2 * seen_.size()), 0);
        old.swap(seen_);
        seenCount_ = 0;
        for (const std::uint64_t kept : old)
            if (kept)
                isNew(kept);
    }
    // FNV's low bits mix little: the slot comes from higher bits of the hash times an odd constant.
    const std::size_t mask = seen_.size() - 1;
    for (std::size_t at = std::size_t((hash * 0x9E3779B97F4A7C15ULL) >> 20) & mask;; at = (at + 1) & mask) {
        if (seen_[at] == hash)
            return false;
        if (seen_[at] == 0) {
            seen_[at] = hash;
            ++seenCount_;
            return true;
        }
    }
}

void RepeatFilter::takeOldest()
{
    const Batch batch = working_.front().get();
    working_.pop_front();
    for (std::size_t i = 0; i < batch.games.size(); ++i)
        if (isNew(batch.hashes[i]))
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
