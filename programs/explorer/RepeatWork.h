#pragma once
// The games of the list that repeat one another, found off the window's
// thread: each game's text is read where the list says it lies, and games with
// the same players (however spelled), result and moves make a group.

#include "programs/explorer/TreeWork.h"

#include <QPromise>
#include <QString>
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

// For QtConcurrent::run: reports progress in games, cancelled through the
// promise's future. The list's games must stay as they are until it ends.
void findRepeats(QPromise<Repeats>& promise, const QString& file, const ListedPlaces& places, const GameList& list);
