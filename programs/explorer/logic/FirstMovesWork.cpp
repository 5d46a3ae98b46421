/*
 * Reads each listed game's text at its recorded place and collects its first moves. The shrunk
 * collection is reported only once every game has been read.
 */
#include "programs/explorer/logic/FirstMovesWork.h"

#include "programs/explorer/logic/GameTexts.h"

// The places come in found order, which is file order.
void keepFirstMoves(JobRun<KeptMoves>& run, const ListSnapshot& games)
{
    GameTexts texts(games.file, games.searched);
    if (!texts.isOpen())
        return;
    auto kept = std::make_shared<positions::FirstMoves>();
    for (const GameList::Place& place : games.places) {
        if (run.cancelled())
            return;
        const std::string_view game = texts.at(place);
        // A file that changed under the read ends the run with no report.
        if (texts.changed())
            return;
        kept->add(game);
    }
    kept->shrink();
    run.report(std::move(kept));
}
