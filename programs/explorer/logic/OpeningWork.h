#pragma once
// The openings of the games of the list, named in the background after a
// search: each game's text is read where the list says it lies, as far as a
// named position can still come. The names come out in batches, in the order
// the games were found, so the list's Opening column fills in as they come.

#include "programs/explorer/logic/BackgroundJob.h"
#include "programs/explorer/logic/ListSnapshot.h"
#include "lib/positions/OpeningNames.h"

#include <QString>
#include <vector>

struct OpeningBatch {
    std::size_t first = 0;                              // the found order of the first name
    std::vector<const positions::OpeningName*> names;  // nullptr where a game has no named position
    QString error;  // the last batch: the file cannot be read, or is no longer the one searched
};

// For a job at idle priority: naming can wait for the window and the tree.
void nameOpenings(JobRun<OpeningBatch>& run, const ListSnapshot& games);
