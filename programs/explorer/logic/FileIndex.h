#pragma once
// The position index (lib/position_index) of the file listed: built in the
// background the first time a tree or a position search is asked of a large
// file, so that from then on they answer from it in milliseconds. Until it is
// built, and whenever the file is no longer the one indexed (a game saved
// into it), they answer by reading the games as ever; asked again, the index
// is brought up to date. Whatever asks it still checks, on its own thread,
// that the index it opens is of the file as listed (IndexedTree, GameSearch).

#include "programs/explorer/logic/BackgroundJob.h"
#include "programs/explorer/logic/FileStamp.h"

#include "lib/position_index/IndexBuilder.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>

// Files of this size and more are indexed; a smaller one is read quickly enough.
constexpr std::uint64_t kIndexedFileSize = std::uint64_t(200) << 20;

class FileIndex : public QObject {
    Q_OBJECT
public:
    explicit FileIndex(QObject* parent = nullptr);

    // From which size files are indexed (the tests' files are small).
    void setIndexedFileSize(std::uint64_t bytes) { indexedFrom_ = bytes; }

    // The file whose games are listed: a build of another stops.
    void setFile(const QString& file);
    // Whether a tree or a position search of `file`, listed as it was at
    // `listed`, may ask the index: it was made from the file as it is. When
    // not, a large file that is still as listed is indexed in the background,
    // once for each state of it: ready() or failed() follows.
    bool usable(const QString& file, const FileStamp& listed);
    // Stops a build under way; the window closes.
    void stop();
    bool building() const { return building_.busy(); }

signals:
    // Bytes of the file read by the build.
    void progress(qint64 done, qint64 total);
    // The index answers from now on.
    void ready();
    // The build failed; said once for each state of the file.
    void failed(const QString& message);

private:
    struct Built {
        position_index::BuildResult result;
        FileStamp after;  // the file once built
    };
    void built(const Built& outcome);

    std::uint64_t indexedFrom_ = kIndexedFileSize;
    QString file_;
    std::optional<FileStamp> fresh_;  // the state of the file the index was made from
    std::optional<FileStamp> tried_;  // the state last built for, whatever came of it
    BackgroundJob<Built> building_;
};
