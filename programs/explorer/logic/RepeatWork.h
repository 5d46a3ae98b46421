#pragma once
// The games of the list that repeat one another, found in the background: each
// game's text is read where the list says it lies, and games with the same
// players (however spelled), result and moves make a group.

#include "programs/explorer/logic/BackgroundJob.h"
#include "programs/explorer/logic/ListSnapshot.h"

#include <cstdint>
#include <string>
#include <vector>

class GameList;

struct Repeats {
    // Per game found, the found order of the first game of its group (itself when it repeats none).
    std::vector<std::uint32_t> firstOf;
    std::size_t groups = 0;   // groups of two or more
    std::size_t repeats = 0;  // games that repeat an earlier one
};

// What the work needs of the list beside the places: per game found, its
// players and its result, each text kept once however many games have it.
struct RepeatInput {
    std::vector<std::string> names;           // each White or Black text once
    std::vector<std::uint32_t> white, black;  // per game found: an index into names
    std::vector<std::string> results;         // each Result text once
    std::vector<std::uint32_t> result;        // per game found: an index into results
};
RepeatInput repeatInputOf(const GameList& list);

// For a job with a helper per core beside its own thread: each takes a part
// of the list. Reports progress in games; reports no result when the file
// cannot be read again.
void findRepeats(JobRun<Repeats>& run, const ListSnapshot& games, const RepeatInput& input);
