#pragma once
// The first moves of the games of the list, kept in memory for the tree: each
// game's text read once, where the list says it lies, in the background.

#include "programs/explorer/logic/BackgroundJob.h"
#include "programs/explorer/logic/ListSnapshot.h"
#include "lib/positions/FirstMoves.h"

#include <memory>

using KeptMoves = std::shared_ptr<const positions::FirstMoves>;

// For a job at idle priority. Reports the moves of every game once all are
// read; nothing when the file is no longer the one searched (the tree then
// reads the texts and says so).
void keepFirstMoves(JobRun<KeptMoves>& run, const ListSnapshot& games);
