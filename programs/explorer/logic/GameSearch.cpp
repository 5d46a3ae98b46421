#include "programs/explorer/logic/GameSearch.h"

#include "lib/positions/PositionScan.h"
#include "tools/tarnel-find/IndexedFind.h"

#include <algorithm>
#include <iterator>

namespace {
constexpr int kDeliveryMs = 40;
// The most games handed to the window at once: about 8 ms of its time.
constexpr std::size_t kMostAtOnce = 8000;
// The most games waiting for the window before the scan waits too.
constexpr std::size_t kMostWaiting = 4 * kMostAtOnce;
}  // namespace

GameSearch::GameSearch(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<GameSearch::Summary>();
    connect(&pump_, &QTimer::timeout, this, &GameSearch::deliver);
}

GameSearch::~GameSearch()
{
    cancelAndJoin();
}

void GameSearch::start(const QString& path, const pgn_scan::Query& query,
                       const std::optional<chess::Position>& position, bool indexed)
{
    cancelAndJoin();  // the scan notices the flag within milliseconds
    cancel_ = false;
    bytesDone_ = 0;
    bytesTotal_ = 0;
    pending_ = {};
    done_ = false;
    result_ = {};
    delivered_ = 0;
    clock_.start();
    worker_ = std::thread([this, path = path.toStdString(), query, position, indexed] {
        pgn_scan::ScanOptions options;
        options.regularFilesOnly = true;  // a pipe would hold the search, and cannot be read again for a game
        options.cancel = &cancel_;
        options.keepRestartPoints = true;  // a game of a large gzip file opens in milliseconds
        options.progress = [this](std::uint64_t done, std::uint64_t total) {
            bytesDone_ = done;
            bytesTotal_ = total;
        };
        const auto hand = [this](const pgn_scan::GameRecord& game) {
            std::unique_lock lock(mutex_);
            room_.wait(lock, [this] { return pending_.size() < kMostWaiting || cancel_; });
            pending_.push_back(game);
            pending_.back().text = {};  // the list keeps where a game lies, not its text
        };
        const auto handHit = [&](const pgn_scan::GameRecord& game, const positions::PositionHit&) { hand(game); };
        // The index answers as the scan does (tarnel-find's own way to it), or
        // not at all: a file changed since it was made, a position too deep.
        std::optional<pgn_scan::ScanResult> fromIndex;
        if (position && indexed) {
            pgn_scan::IndexedAsk ask;
            ask.query = &query;
            ask.position = &*position;
            fromIndex = pgn_scan::findThroughIndex(path, ask, options, handHit, {});
        }
        const pgn_scan::ScanResult scanned =
            fromIndex  ? *fromIndex
            : position ? positions::scanForPosition(path, query, positions::PositionTarget(*position), handHit, options)
                       : pgn_scan::scanFile(path, query, hand, options);
        const std::lock_guard lock(mutex_);
        result_.fromIndex = fromIndex.has_value();
        result_.cancelled = scanned.cancelled;
        result_.gamesSeen = scanned.gamesSeen;
        result_.incomplete = scanned.incomplete;
        if (scanned.error.empty() || scanned.incomplete)
            result_.encoding = scanned.encoding;
        result_.error = QString::fromStdString(scanned.error);
        result_.seconds = double(clock_.nsecsElapsed()) / 1e9;
        done_ = true;
    });
    pump_.setInterval(kDeliveryMs);
    pump_.start();
}

void GameSearch::stop()
{
    cancel_ = true;
    room_.notify_all();
}

void GameSearch::deliver()
{
    std::vector<pgn_scan::GameRecord> batch;
    bool ended = false;
    {
        const std::lock_guard lock(mutex_);
        if (cancel_)
            pending_.clear();
        const auto count = std::ptrdiff_t(std::min(kMostAtOnce, pending_.size()));
        batch.assign(std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.begin() + count));
        pending_.erase(pending_.begin(), pending_.begin() + count);
        ended = done_ && pending_.empty();
        // With games still waiting, come back as soon as the window has handled its events.
        pump_.setInterval(pending_.empty() ? kDeliveryMs : 0);
    }
    room_.notify_one();
    delivered_ += batch.size();
    if (!batch.empty())
        emit found(batch);
    emit progress(bytesDone_, bytesTotal_);
    if (!ended)
        return;
    cancelAndJoin();
    result_.matches = delivered_;
    emit finished(result_);
}

void GameSearch::cancelAndJoin()
{
    pump_.stop();
    if (!worker_.joinable())
        return;
    bool ended = false;
    {
        const std::lock_guard lock(mutex_);
        ended = done_;
    }
    if (!ended)
        stop();
    worker_.join();
}
