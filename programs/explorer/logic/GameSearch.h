#pragma once

#include "lib/chess/Position.h"
#include "lib/pgn_scan/PgnScan.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

// One search of a file at a time, on a thread of its own. The games found are
// handed to the window in batches small enough to keep it responsive; when the
// window falls behind, the scan waits, so the games waiting stay few however
// many match. That wait is why the search is the one piece of background work
// that is not a BackgroundJob: the window pulls the games at its own pace.
class GameSearch : public QObject {
    Q_OBJECT
public:
    struct Summary {
        quint64 matches = 0;  // games handed to the window
        quint64 gamesSeen = 0;  // games in the file, whether they matched or not
        double seconds = 0;
        bool cancelled = false;
        std::optional<pgn_text::Encoding> encoding;  // how the file's text was read, when it was
        QString error;                              // one line for the user; empty when the file was read
        // The error says the file was read only up to a damage: the games handed over stand.
        bool incomplete = false;
        bool fromIndex = false;  // the file's index found the games with the position
    };

    explicit GameSearch(QObject* parent = nullptr);
    ~GameSearch() override;

    // Stops a search still running, then starts this one: the games that meet
    // the query and, when a position is given, whose main line reaches it.
    // `indexed`: the file's index is asked for them first (FileIndex::usable).
    void start(const QString& path, const pgn_scan::Query& query, const std::optional<chess::Position>& position = {},
               bool indexed = false);
    // Ends the running search; games not yet handed over are dropped, and finished() follows.
    void stop();
    bool running() const { return worker_.joinable(); }

signals:
    void found(const std::vector<pgn_scan::GameRecord>& games);
    void progress(quint64 bytesDone, quint64 bytesTotal);
    void finished(const GameSearch::Summary& summary);

private:
    void deliver();
    void cancelAndJoin();

    std::thread worker_;
    std::atomic<bool> cancel_{false};
    std::atomic<quint64> bytesDone_{0}, bytesTotal_{0};
    std::mutex mutex_;                         // guards the three below
    std::condition_variable room_;             // the scan waits on it while too many games wait
    std::deque<pgn_scan::GameRecord> pending_;  // found, not yet handed to the window
    bool done_ = false;
    Summary result_;
    quint64 delivered_ = 0;
    QTimer pump_;
    QElapsedTimer clock_;
};
