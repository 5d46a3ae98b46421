/*
 * Runs a PGN scan on a worker thread and feeds its matches to the window's thread through a timer.
 * The worker appends games to pending_ under mutex_, and deliver() swaps them into backlog_, then
 * emits them in chunks of at most kMostAtOnce, followed by progress. finished() comes once the
 * worker is done and every game has been emitted, after the thread is joined.
 */
#include "GameSearch.h"

#include "PgnScan.h"

#include <algorithm>
#include <iterator>

namespace {
// Timer period in milliseconds while no backlog is waiting.
constexpr int kDeliveryMs = 40;
// The most games handed to the window at once: about 8 ms of its time, so a
// search that finds games faster than the window lists them never freezes it.
constexpr std::size_t kMostAtOnce = 8000;
}

GameSearch::GameSearch(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<GameSearch::Summary>();
    pump_.setInterval(kDeliveryMs);
    connect(&pump_, &QTimer::timeout, this, &GameSearch::deliver);
}

GameSearch::~GameSearch()
{
    cancel_ = true;
    join();
}

void GameSearch::start(const QString& path, const pgnscan::Query& query)
{
    if (running()) {
        cancel_ = true;
        join(); // the scan notices the flag within milliseconds
    }
    // Flags and buffers are reset only after any old worker is joined, so it cannot write into the
    // new search's state.
    cancel_ = false;
    done_ = false;
    bytesDone_ = 0;
    bytesTotal_ = 0;
    pending_.clear();
    backlog_.clear();
    backlogAt_ = 0;
    result_ = {};
    clock_.start();
    pump_.setInterval(kDeliveryMs);
    worker_ = std::thread([this, path = path.toStdString(), query] {
        pgnscan::ScanOptions options;
        options.cancel = &cancel_;
        options.progress = [this](std::uint64_t done, std::uint64_t total) {
            bytesDone_ = done;
            bytesTotal_ = total;
        };
        const pgnscan::ScanResult scanned = pgnscan::scanFile(
            path, query,
            [this](const pgnscan::GameRecord& game) {
                const std::lock_guard lock(mutex_);
                pending_.push_back(game);
            },
            options);
        const std::lock_guard lock(mutex_);
        result_.matches = scanned.matches;
        result_.cancelled = scanned.cancelled;
        result_.error = QString::fromStdString(scanned.error);
        // Time since start(), measured on the worker as the scan ends.
        result_.seconds = double(clock_.nsecsElapsed()) / 1e9;
        done_ = true;
    });
    pump_.start();
}

void GameSearch::stop()
{
    cancel_ = true;
}

void GameSearch::deliver()
{
    bool done = false;
    // A new batch is taken only after the old one is fully handed out. done_ is read under the
    // same lock as the swap, so every game pushed before done_ was set is in this batch.
    if (backlogAt_ == backlog_.size()) {
        backlog_.clear();
        backlogAt_ = 0;
        const std::lock_guard lock(mutex_);
        backlog_.swap(pending_);
        done = done_;
    }
    // With 20 000 games waiting, three calls hand out 8000, 8000 and 4000.
    const std::size_t count = std::min(kMostAtOnce, backlog_.size() - backlogAt_);
    if (count > 0) {
        const auto first = backlog_.begin() + std::ptrdiff_t(backlogAt_);
        backlogAt_ += count;
        emit found({std::make_move_iterator(first), std::make_move_iterator(first + std::ptrdiff_t(count))});
    }
    emit progress(bytesDone_, bytesTotal_);
    // With games still waiting, come back as soon as the window has handled its events.
    pump_.setInterval(backlogAt_ < backlog_.size() ? 0 : kDeliveryMs);
    // Finish only when the worker has reported done and all of its games have been emitted.
    if (!done || backlogAt_ < backlog_.size())
        return;
    join();
    emit finished(result_);
}

void GameSearch::join()
{
    pump_.stop();
    if (worker_.joinable())
        worker_.join();
}
