/*
 * Names the opening of each listed game on a pool task. The file is memory-mapped and each game's
 * text is classified. Names go to the promise in batches, each sent once kBatchMs have passed or
 * at the last place, and each new batch starts with the index of the next place.
 */
#include "explorer/OpeningWork.h"

#include <QElapsedTimer>
#include <QFile>

namespace {

// How often a batch goes to the window.
constexpr qint64 kBatchMs = 100;

}  // namespace

void nameOpenings(QPromise<OpeningBatch>& promise, const QString& file, const std::vector<GameList::Place>& places)
{
    QFile in(file);
    const uchar* bytes = nullptr;
    if (in.open(QIODevice::ReadOnly) && in.size() > 0)
        bytes = in.map(0, in.size());
    if (!bytes)
        return;  // the column stays empty; the search says what is wrong with the file
    const std::string_view text(reinterpret_cast<const char*>(bytes), std::size_t(in.size()));
    positions::OpeningClassifier classifier(positions::OpeningNames::builtIn());
    OpeningBatch batch;
    QElapsedTimer clock;
    clock.start();
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (promise.isCanceled())
            return;
        const GameList::Place& place = places[i];
        const positions::OpeningName* name = nullptr;
        // A place past the end of the mapped file gets a null name, and a length reaching past the
        // end is cut at the file's end. Each place still gets one entry.
        if (place.offset < text.size())
            name = classifier.classify(
                text.substr(place.offset, std::min<std::uint64_t>(place.length, text.size() - place.offset)));
        batch.names.push_back(name);
        if (clock.elapsed() >= kBatchMs || i + 1 == places.size()) {
            const std::size_t next = i + 1;
            promise.addResult(std::move(batch));
            // After places 0 to 41 are sent, the next batch starts at 42.
            batch = OpeningBatch{next, {}};
            clock.restart();
        }
    }
}
