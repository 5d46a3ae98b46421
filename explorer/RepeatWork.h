#pragma once
// The games of the list that repeat one another, found off the window's
// thread: each game's text is read where the list says it lies, and games with
// the same players (however spelled), result and moves make a group.

#include "explorer/TreeWork.h"

#include <QPromise>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

class GameList;

// What the work needs of the list, taken on the window's thread.
struct RepeatInput {
    ListedPlaces places;                      // in found order
    std::vector<std::uint32_t> white, black;  // per game found: an index into `keys`
    std::vector<std::string> results;         // per game found
    std::vector<std::string> keys;            // the players' keys
    static RepeatInput of(const GameList& list, const ListedPlaces& places);
};

struct Repeats {
    // Per game found, the found order of the first game of its group (itself when it repeats none).
    std::vector<std::uint32_t> firstOf;
    std::size_t groups = 0;   // groups of two or more
    std::size_t repeats = 0;  // games that repeat an earlier one
};

// For QtConcurrent::run: reports progress in games, cancelled through the promise's future.
void findRepeats(QPromise<Repeats>& promise, const QString& file, const RepeatInput& input);
