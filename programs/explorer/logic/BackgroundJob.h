#pragma once
// The one way the explorer runs work off the window's thread. A job runs one
// piece of work at a time on a thread of its own; start() begins a new run and
// makes the one before it out of date: that run is asked to stop, and nothing
// it reports reaches the window any more. What the current run reports (its
// results, its progress, its end) is handed over on the thread that made the
// job, in the order reported, so the window neither locks nor checks. A run
// reads only what it was given (values, or snapshots no one changes), never
// the window's state, so nothing has to wait for it.
//
// The search (GameSearch) is the one exception: it hands the games found over
// at the pace the window takes them and holds the scan while the window falls
// behind, which work that pushes its results cannot do.

#include <QFuture>
#include <QObject>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

struct JobOptions {
    QThread::Priority priority = QThread::InheritPriority;  // of the job's own thread
    // Threads that take parts of a run beside its own (JobRun::inParts).
    int helpers = 0;
    QThread::Priority helperPriority = QThread::InheritPriority;
};

class BackgroundJobBase;

namespace jobdetail {

// One run, shared by the job and the run's threads.
struct RunState {
    explicit RunState(std::uint64_t generation) : generation(generation) {}
    const std::uint64_t generation;  // the job's, when the run started
    std::atomic<bool> cancelled{false};
    std::atomic<qint64> done{0}, total{0};
    std::atomic<bool> progressOnItsWay{false};
};

}  // namespace jobdetail

// What a run's work sees of its job. Any thread of the run may call it.
class JobRunBase {
public:
    bool cancelled() const { return state_->cancelled.load(std::memory_order_relaxed); }
    // The same as a flag, for a scan that watches one.
    const std::atomic<bool>& cancelFlag() const { return state_->cancelled; }
    // The window sees the latest progress; calls while it has not yet are free.
    void setProgress(qint64 done, qint64 total);
    // Runs part(0) … part(parts - 1), each once, as many at a time as the job's
    // helpers and this thread allow; returns when every part has ended.
    void inParts(std::size_t parts, const std::function<void(std::size_t part)>& part) const;

protected:
    JobRunBase(BackgroundJobBase& job, std::shared_ptr<jobdetail::RunState> state)
        : job_(job), state_(std::move(state))
    {
    }
    BackgroundJobBase& job_;
    std::shared_ptr<jobdetail::RunState> state_;
};

template <typename Result>
class JobRun : public JobRunBase {
public:
    JobRun(BackgroundJobBase& job, std::shared_ptr<jobdetail::RunState> state) : JobRunBase(job, std::move(state)) {}
    // Handed to the job's onResult after every result reported before it.
    void report(Result result);
};

class BackgroundJobBase {
public:
    BackgroundJobBase(const BackgroundJobBase&) = delete;
    BackgroundJobBase& operator=(const BackgroundJobBase&) = delete;

    // The current run stops soon; nothing more of it is handed over.
    void cancel();
    // A run was started and has neither ended nor been cancelled.
    bool busy() const { return busy_; }
    // The current run's progress, the latest when several came at once.
    void onProgress(std::function<void(qint64 done, qint64 total)> receive) { progress_ = std::move(receive); }
    // The current run has ended, after all it reported was handed over.
    void onFinished(std::function<void()> receive) { finished_ = std::move(receive); }

protected:
    explicit BackgroundJobBase(const JobOptions& options);
    // Cancels the runs and waits for them: none outlives the job it reports to.
    ~BackgroundJobBase();
    // Cancels the current run and starts `work` as the next.
    void startRun(std::function<void(const std::shared_ptr<jobdetail::RunState>&)> work);

private:
    friend class JobRunBase;
    template <typename>
    friend class JobRun;

    // Calls `deliver` on the job's thread if the run is still the current one then.
    void handOver(const jobdetail::RunState& run, std::function<void()> deliver);

    QObject inbox_;  // of the job's thread: hand-overs are delivered to it, and go with it
    QThreadPool own_;
    QThreadPool helpers_;
    const int helperCount_;
    std::uint64_t generation_ = 0;
    std::shared_ptr<jobdetail::RunState> current_;
    std::vector<QFuture<void>> runs_;  // those not known to have ended
    bool busy_ = false;
    std::function<void(qint64, qint64)> progress_;
    std::function<void()> finished_;
};

template <typename Result>
class BackgroundJob : public BackgroundJobBase {
public:
    using Work = std::function<void(JobRun<Result>& run)>;

    explicit BackgroundJob(const JobOptions& options = {}) : BackgroundJobBase(options) {}

    // Each result of the current run, in the order reported.
    void onResult(std::function<void(Result)> receive) { result_ = std::move(receive); }
    // Cancels the run before, if any, and starts `work` as the next run.
    void start(Work work)
    {
        startRun([this, work = std::move(work)](const std::shared_ptr<jobdetail::RunState>& state) {
            JobRun<Result> run(*this, state);
            work(run);
        });
    }

private:
    friend class JobRun<Result>;
    std::function<void(Result)> result_;
};

template <typename Result>
void JobRun<Result>::report(Result result)
{
    auto& job = static_cast<BackgroundJob<Result>&>(job_);
    job_.handOver(*state_, [&job, result = std::move(result)]() mutable {
        if (job.result_)
            job.result_(std::move(result));
    });
}
