/*
 * Runs a pool of threads that read the moves of game batches, and hands the batches back in the
 * order they were submitted. `submit` appends a slot to a shared deque under one mutex. Each
 * worker claims the earliest slot still Waiting, reads it outside the lock with its own
 * GameDigester, and marks it Done. `deliver` pops only Done slots from the front of the deque, on
 * the calling thread, so a batch that finishes early waits behind older ones. `finish` drains the
 * deque, and the destructor stops and joins the threads.
 */
#include "lib/position_index/DigestWorkers.h"

#include <algorithm>

namespace position_index {

DigestWorkers::DigestWorkers(unsigned threads, int depth, const positions::OpeningNames& names,
                             std::function<void(GameBatch&)> take)
    : take_(std::move(take)), maxUnderWay_(4 * std::max(1u, threads))
{
    for (unsigned i = 0; i < std::max(1u, threads); ++i)
        threads_.emplace_back([this, depth, &names] { work(depth, names); });
}

DigestWorkers::~DigestWorkers()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

void DigestWorkers::work(int depth, const positions::OpeningNames& names)
{
    // Each thread has its own digester, because reading a game changes the digester's state.
    GameDigester digester(depth, names);
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        Slot* slot = nullptr;
        // The scan goes in deque order, so the oldest batch still Waiting is claimed first.
        changed_.wait(lock, [&] {
            for (const auto& s : slots_)
                if (s->state == State::Waiting) {
                    slot = s.get();
                    return true;
                }
            return stopping_;
        });
        // A slot is found on every wake-up except when stopping with no Waiting slot left. Batches
        // already queued are therefore still read before a worker exits.
        if (!slot)
            return;
        slot->state = State::Working;
        // The Slot is held by unique_ptr, so its address stays fixed while the deque grows.
        // `deliver` only removes Done slots, so this one stays in place while it is read unlocked.
        lock.unlock();
        GameBatch& batch = slot->batch;
        batch.digests.resize(batch.games.size());
        for (std::size_t i = 0; i < batch.games.size(); ++i) {
            const ScannedGame& game = batch.games[i];
            if (!game.textCut)
                digester.read(std::string_view(batch.text).substr(game.textBegin, game.textEnd - game.textBegin),
                              batch.digests[i]);
        }
        lock.lock();
        slot->state = State::Done;
        // Workers and `deliver` wait on one condition variable, so every waiter is woken.
        changed_.notify_all();
    }
}

void DigestWorkers::deliver(bool wait)
{
    while (true) {
        std::unique_ptr<Slot> front;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (wait)
                changed_.wait(lock, [&] { return slots_.empty() || slots_.front()->state == State::Done; });
            if (slots_.empty() || slots_.front()->state != State::Done)
                return;
            front = std::move(slots_.front());
            slots_.pop_front();
        }
        // `take_` runs outside the lock, so workers can go on reading while it runs. Only the
        // first round may block.
        take_(front->batch);
        wait = false;
    }
}

void DigestWorkers::submit(GameBatch&& batch)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        slots_.push_back(std::make_unique<Slot>());
        slots_.back()->batch = std::move(batch);
    }
    changed_.notify_all();
    // Batches that are already done are handed over without waiting.
    deliver(false);
    while (true) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (slots_.size() < maxUnderWay_)
                return;
        }
        deliver(true);
    }
}

void DigestWorkers::finish()
{
    while (true) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (slots_.empty())
                return;
        }
        deliver(true);
    }
}

}  // namespace position_index
