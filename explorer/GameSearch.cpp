#include "GameSearch.h"

#include "PgnScan.h"

namespace {
constexpr int kDeliveryMs = 40;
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
    cancel_ = false;
    done_ = false;
    bytesDone_ = 0;
    bytesTotal_ = 0;
    pending_.clear();
    result_ = {};
    clock_.start();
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
    std::vector<pgnscan::GameRecord> batch;
    bool done = false;
    {
        const std::lock_guard lock(mutex_);
        batch.swap(pending_);
        done = done_;
    }
    if (!batch.empty())
        emit found(batch);
    emit progress(bytesDone_, bytesTotal_);
    if (!done)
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
