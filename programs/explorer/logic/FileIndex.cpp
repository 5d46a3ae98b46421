#include "programs/explorer/logic/FileIndex.h"

#include <QThread>

#include <algorithm>

FileIndex::FileIndex(QObject* parent) : QObject(parent)
{
    building_.onProgress([this](qint64 done, qint64 total) { emit progress(done, total); });
    building_.onResult([this](const Built& outcome) { built(outcome); });
}

void FileIndex::setFile(const QString& file)
{
    if (file == file_)
        return;
    stop();
    file_ = file;
    fresh_.reset();
    tried_.reset();
}

bool FileIndex::usable(const QString& file, const FileStamp& listed)
{
    setFile(file);
    if (!listed.exists || listed.identity.size < indexedFrom_)
        return false;
    if (fresh_ == listed)
        return true;
    // A file changed since listed is read as ever, which says so; a state
    // whose build failed is not built again.
    if (building_.busy() || tried_ == listed || FileStamp::of(file) != listed)
        return false;
    tried_ = listed;
    building_.start([path = QFile::encodeName(file).toStdString(), file](JobRun<Built>& run) {
        position_index::BuildOptions options;
        options.progress = [&run](std::uint64_t done, std::uint64_t total, std::uint64_t) {
            run.setProgress(qint64(done), qint64(total));
        };
        options.cancel = &run.cancelFlag();
        // One core is left to the window and to the tree read meanwhile.
        options.threads = unsigned(std::max(1, QThread::idealThreadCount() - 1));
        Built outcome{position_index::buildIndex(path, options), {}};
        outcome.after = FileStamp::of(file);
        run.report(std::move(outcome));
    });
    return false;
}

void FileIndex::stop()
{
    if (!building_.busy())
        return;
    building_.cancel();
    tried_.reset();  // built when next asked
}

void FileIndex::built(const Built& outcome)
{
    using Outcome = position_index::BuildResult::Outcome;
    switch (outcome.result.outcome) {
    case Outcome::AlreadyFresh:
    case Outcome::Built:
    case Outcome::Extended:
        fresh_ = outcome.after;
        emit ready();
        break;
    case Outcome::Failed:
        // A file written meanwhile (a game saved) is indexed again when next asked: no failure of the index.
        if (outcome.after == tried_)
            emit failed(tr("No index could be made for quick trees (%1); trees and searches by position read "
                           "the games instead.")
                            .arg(QString::fromStdString(outcome.result.error)));
        break;
    case Outcome::Cancelled:  // its result comes no more
        break;
    }
}
