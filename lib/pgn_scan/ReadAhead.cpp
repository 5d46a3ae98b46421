/*
 * Runs file reads on a worker thread. start posts one request under the mutex and sets pending_;
 * the worker reads outside the lock and publishes the count and errno; wait blocks until pending_
 * clears.
 */
#include "lib/pgn_scan/ReadAhead.h"

#include <cerrno>

namespace pgn_scan {

// thread_ is declared last, so the mutex, condition variable and flags exist before run starts.
ReadAhead::ReadAhead(const sys::File& file) : file_(file), thread_([this] { run(); }) {}

ReadAhead::~ReadAhead()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void ReadAhead::start(char* into, std::size_t size, std::uint64_t offset)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        into_ = into;
        size_ = size;
        offset_ = offset;
        pending_ = true;
    }
    changed_.notify_all();
}

bool ReadAhead::wait(std::size_t& got, int& error)
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !pending_; });
    got = got_;
    error = error_;
    return error_ == 0;
}

void ReadAhead::run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return pending_ || quit_; });
        // Quit wins over a pending read, which is dropped.
        if (quit_)
            return;
        char* const into = into_;
        const std::size_t size = size_;
        const std::uint64_t offset = offset_;
        lock.unlock();
        const std::int64_t n = file_.readAt(offset, into, size);
        const std::size_t got = n < 0 ? 0 : static_cast<std::size_t>(n);
        // errno is read at once, on the thread that made the call.
        const int error = n < 0 ? errno : 0;
        lock.lock();
        got_ = got;
        error_ = error;
        pending_ = false;
        changed_.notify_all();
    }
}

}  // namespace pgn_scan
