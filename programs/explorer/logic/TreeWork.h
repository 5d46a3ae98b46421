#pragma once
// The opening tree of one position over the games of the list, built in the
// background: from the games' first moves when they are kept in memory (a
// game they cannot decide is read again), else from each game's text, read
// where the list says it lies and only as far as it can lead to the
// position. Partial trees come out as the work goes, so the pane fills in
// while it runs. A large file's index answers at once (IndexedTree).

#include "programs/explorer/logic/BackgroundJob.h"
#include "programs/explorer/logic/ListSnapshot.h"
#include "lib/positions/FirstMoves.h"
#include "lib/positions/OpeningTree.h"

#include <QString>
#include <vector>

struct TreeProgress {
    std::vector<positions::TreeLine> lines;
    std::uint64_t gamesDone = 0, gamesTotal = 0;
    std::uint64_t reached = 0;  // games that reach the position
    QString error;              // the file cannot be read, or is no longer the one searched
    bool fromIndex = false;     // the file's index gave the tree
};

// For a job with one helper: the run's thread and the helper share the games.
// `kept`, when given, holds the first moves of every game of `games`;
// `indexed`: the file's index is asked first (FileIndex::usable).
void buildTree(JobRun<TreeProgress>& run, const ListSnapshot& games, const chess::Position& position,
               const positions::FirstMoves* kept = nullptr, bool indexed = false);
