#include "programs/explorer/logic/OpeningWork.h"

#include "programs/explorer/logic/GameTexts.h"

#include <QElapsedTimer>

namespace {

// How often a batch goes to the window.
constexpr qint64 kBatchMs = 100;

}  // namespace

// The places come in found order, which is file order.
void nameOpenings(JobRun<OpeningBatch>& run, const ListSnapshot& games)
{
    const std::vector<GameList::Place>& places = games.places;
    GameTexts texts(games.file, games.searched);
    if (!texts.isOpen())
        return run.report(OpeningBatch{0, {}, texts.errorString()});
    positions::OpeningClassifier classifier(positions::OpeningNames::builtIn());
    OpeningBatch batch;
    QElapsedTimer clock;
    clock.start();
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (run.cancelled())
            return;
        const std::string_view game = texts.at(places[i]);
        if (texts.changed())  // the names so far stand; the rest stay unnamed
            return run.report(OpeningBatch{i, {}, texts.errorString()});
        batch.names.push_back(game.empty() ? nullptr : classifier.classify(game));
        if (clock.elapsed() >= kBatchMs || i + 1 == places.size()) {
            const std::size_t next = i + 1;
            run.report(std::move(batch));
            batch = OpeningBatch{next, {}, {}};
            clock.restart();
        }
    }
}
