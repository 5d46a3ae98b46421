#include "programs/explorer/OpeningWork.h"

#include "programs/explorer/GameTexts.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

// How often a batch goes to the window.
constexpr qint64 kBatchMs = 100;

}  // namespace

// The places come in found order, which is file order.
void nameOpenings(QPromise<OpeningBatch>& promise, const QString& file, const ListedPlaces& listed)
{
    const std::vector<GameList::Place>& places = *listed;
    // Naming can wait: the window and the tree, which the user waits for, go first.
    QThread::currentThread()->setPriority(QThread::IdlePriority);
    GameTexts texts(file);
    if (!texts.isOpen())
        return;  // the column stays empty; the search says what is wrong with the file
    positions::OpeningClassifier classifier(positions::OpeningNames::builtIn());
    OpeningBatch batch;
    QElapsedTimer clock;
    clock.start();
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (promise.isCanceled())
            return;
        const std::string_view game = texts.at(places[i]);
        batch.names.push_back(game.empty() ? nullptr : classifier.classify(game));
        if (clock.elapsed() >= kBatchMs || i + 1 == places.size()) {
            const std::size_t next = i + 1;
            promise.addResult(std::move(batch));
            batch = OpeningBatch{next, {}};
            clock.restart();
        }
    }
}
