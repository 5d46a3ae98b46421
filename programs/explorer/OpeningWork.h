#pragma once
// The openings of the games of the list, named off the window's thread after a
// search: each game's text is read where the list says it lies, as far as a
// named position can still come. The names come out in batches, in the order
// the games were found, so the list's Opening column fills in as they come.

#include "programs/explorer/TreeWork.h"
#include "lib/positions/OpeningNames.h"

#include <QPromise>
#include <QString>
#include <vector>

struct OpeningBatch {
    std::size_t first = 0;                              // the found order of the first name
    std::vector<const positions::OpeningName*> names;  // nullptr where a game has no named position
};

// For QtConcurrent::run: cancelled through the promise's future.
void nameOpenings(QPromise<OpeningBatch>& promise, const QString& file, const ListedPlaces& places);
