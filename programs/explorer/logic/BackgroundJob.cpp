#include "programs/explorer/logic/BackgroundJob.h"

#include <QtConcurrent>

#include <algorithm>

BackgroundJobBase::BackgroundJobBase(const JobOptions& options) : helperCount_(std::max(0, options.helpers))
{
    // One run at a time: a new run waits for the one it replaced to notice.
    own_.setMaxThreadCount(1);
    own_.setThreadPriority(options.priority);
    helpers_.setMaxThreadCount(std::max(1, helperCount_));
    helpers_.setThreadPriority(options.helperPriority);
}

BackgroundJobBase::~BackgroundJobBase()
{
    cancel();
    for (QFuture<void>& run : runs_)
        run.waitForFinished();
}

void BackgroundJobBase::cancel()
{
    if (current_)
        current_->cancelled = true;
    current_.reset();
    ++generation_;  // what is still on its way from the run is dropped on arrival
    busy_ = false;
}

void BackgroundJobBase::startRun(std::function<void(const std::shared_ptr<jobdetail::RunState>&)> work)
{
    cancel();
    runs_.erase(std::remove_if(runs_.begin(), runs_.end(), [](const QFuture<void>& run) { return run.isFinished(); }),
                runs_.end());
    current_ = std::make_shared<jobdetail::RunState>(generation_);
    busy_ = true;
    runs_.push_back(QtConcurrent::run(&own_, [this, state = current_, work = std::move(work)] {
        if (!state->cancelled)  // replaced before it began
            work(state);
        handOver(*state, [this] {
            busy_ = false;
            if (finished_)
                finished_();
        });
    }));
}

void BackgroundJobBase::handOver(const jobdetail::RunState& run, std::function<void()> deliver)
{
    QMetaObject::invokeMethod(
        &inbox_,
        [this, generation = run.generation, deliver = std::move(deliver)] {
            if (generation == generation_)
                deliver();
        },
        Qt::QueuedConnection);
}

void JobRunBase::setProgress(qint64 done, qint64 total)
{
    state_->done = done;
    state_->total = total;
    if (state_->progressOnItsWay.exchange(true))
        return;  // the hand-over on its way reads these
    job_.handOver(*state_, [job = &job_, state = state_] {
        state->progressOnItsWay = false;
        if (job->progress_)
            job->progress_(state->done, state->total);
    });
}

void JobRunBase::inParts(std::size_t parts, const std::function<void(std::size_t part)>& part) const
{
    // Parts are taken in turn, so this thread does them all when no helper is free.
    std::atomic<std::size_t> next{0};
    const auto take = [&] {
        for (std::size_t taken; (taken = next.fetch_add(1)) < parts;)
            part(taken);
    };
    std::vector<QFuture<void>> helping;
    for (std::size_t i = 0; i + 1 < parts && int(i) < job_.helperCount_; ++i)
        helping.push_back(QtConcurrent::run(&job_.helpers_, take));
    take();
    for (QFuture<void>& helper : helping)
        helper.waitForFinished();
}
