#pragma once
// The opening tree of one position over the games of the list, built off the
// window's thread: each game's text is read where the list says it lies, and
// only as far as it can lead to the position. Partial trees come out as the
// work goes, so the pane fills in while it runs.

#include "programs/explorer/GameList.h"
#include "lib/positions/OpeningTree.h"

#include <QPromise>
#include <QString>
#include <memory>
#include <vector>

// The places of the games listed, in file order, shared by the work on them.
using ListedPlaces = std::shared_ptr<const std::vector<GameList::Place>>;

struct TreeProgress {
    std::vector<positions::TreeLine> lines;
    std::uint64_t gamesDone = 0, gamesTotal = 0;
    std::uint64_t reached = 0;  // games that reach the position
    QString error;              // the file could not be read
};

// For QtConcurrent::run: cancelled through the promise's future.
void buildTree(QPromise<TreeProgress>& promise, const QString& file, const ListedPlaces& places,
               const chess::Position& position);
