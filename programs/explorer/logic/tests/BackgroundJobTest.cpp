// Work in the background, as every job of the explorer runs it: what a run
// reports reaches the thread that started it, in order; nothing of a run that
// was replaced or cancelled does, whenever it reported.
#include "programs/explorer/logic/BackgroundJob.h"

#include <QSemaphore>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <numeric>
#include <vector>

TEST(BackgroundJob, HandsOverResultsProgressAndEndInOrderOnTheThreadThatStartedIt)
{
    JobOptions options;
    options.helpers = 3;
    BackgroundJob<int> job(options);
    QThread* const window = QThread::currentThread();
    std::vector<int> results;
    std::vector<qint64> progress;
    int ends = 0;
    bool elsewhere = false;
    job.onResult([&](int result) {
        results.push_back(result);
        elsewhere |= QThread::currentThread() != window;
    });
    job.onProgress([&](qint64 done, qint64 total) {
        progress.push_back(done * 100 / total);
        elsewhere |= QThread::currentThread() != window;
    });
    job.onFinished([&] {
        ++ends;
        EXPECT_EQ(results.size(), 50u) << "every result before the end";
    });
    std::vector<std::atomic<int>> timesTaken(64);
    job.start([&](JobRun<int>& run) {
        run.inParts(timesTaken.size(), [&](std::size_t part) { ++timesTaken[part]; });
        for (int i = 1; i <= 50; ++i) {
            run.report(i);
            run.setProgress(i, 50);
        }
    });
    EXPECT_TRUE(job.busy());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ends > 0; }, 10000));
    EXPECT_FALSE(job.busy());
    EXPECT_FALSE(elsewhere);
    std::vector<int> expected(50);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(results, expected);
    // Progress comes as often as the window takes it, always the latest.
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 100);
    for (const std::atomic<int>& taken : timesTaken)
        EXPECT_EQ(taken, 1);
    EXPECT_EQ(ends, 1);
}

TEST(BackgroundJob, NothingOfARunReplacedOrCancelledArrivesWhenEverItReported)
{
    for (const bool replaced : {true, false}) {
        SCOPED_TRACE(replaced ? "replaced" : "cancelled");
        BackgroundJob<QString> job;
        QStringList results;
        int ends = 0;
        job.onResult([&](const QString& result) { results.append(result); });
        job.onProgress([&](qint64, qint64) { results.append(QStringLiteral("progress")); });
        job.onFinished([&] { ++ends; });
        QSemaphore running, windowMovedOn;
        std::atomic<bool> toldToStop{false};
        job.start([&](JobRun<QString>& run) {
            run.report(QStringLiteral("before"));
            running.release();
            windowMovedOn.acquire();
            toldToStop = run.cancelled();
            run.report(QStringLiteral("after"));
            run.setProgress(1, 1);
        });
        const auto next = [](JobRun<QString>& run) { run.report(QStringLiteral("next")); };
        ASSERT_TRUE(running.tryAcquire(1, 10000));
        if (replaced)
            job.start(next);
        else
            job.cancel();
        EXPECT_EQ(job.busy(), replaced);
        windowMovedOn.release();
        // A job's runs go one after another: what the old one sent is in before the next one's end.
        if (!replaced)
            job.start(next);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ends > 0; }, 10000));
        EXPECT_TRUE(toldToStop);
        EXPECT_EQ(results, QStringList{QStringLiteral("next")});
        EXPECT_EQ(ends, 1);
    }
}
