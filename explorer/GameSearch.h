#pragma once

#include "PgnScan.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

// One search of a file at a time, on a thread of its own. The games found are
// handed to the window in batches a few times a second, so that the window
// stays responsive however many games match.
class GameSearch : public QObject
{
    Q_OBJECT
public:
    struct Summary
    {
        quint64 matches = 0;
        double seconds = 0;
        bool cancelled = false;
        QString error; ///< one line for the user; empty when the file was read
    };

    explicit GameSearch(QObject* parent = nullptr);
    ~GameSearch() override;

    /// Stops a search still running, then starts this one.
    void start(const QString& path, const pgnscan::Query& query);
    /// Asks the running search to end; finished() follows.
    void stop();
    bool running() const { return worker_.joinable(); }

signals:
    void found(const std::vector<pgnscan::GameRecord>& games);
    void progress(quint64 bytesDone, quint64 bytesTotal);
    void finished(const GameSearch::Summary& summary);

private:
    void deliver();
    void join();

    std::thread worker_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> done_{false};
    std::atomic<quint64> bytesDone_{0}, bytesTotal_{0};
    std::mutex mutex_;                         // guards pending_ and result_
    std::vector<pgnscan::GameRecord> pending_; // found, not yet taken by the window's thread
    std::vector<pgnscan::GameRecord> backlog_; // taken, handed over from backlogAt_ on
    std::size_t backlogAt_ = 0;
    Summary result_;
    QTimer pump_;
    QElapsedTimer clock_;
};
