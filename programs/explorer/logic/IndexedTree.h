#pragma once
// The opening tree of one position over the games of the list, from the
// file's position index: the index's own tree when the list holds every game
// of the file, else the games the index finds that reach the position, kept
// when listed (matched by their place in the file) and counted from the facts
// the index keeps of them. Either way the tree the games' texts give.

#include "programs/explorer/logic/ListSnapshot.h"

#include "lib/chess/Position.h"
#include "lib/positions/OpeningTree.h"

#include <atomic>
#include <optional>
#include <vector>

// None when the file has no index made from it as listed, the index cannot
// answer alone (a position deep in the middlegame), or far more games of the
// file reach the position than are listed: the caller then reads the games.
std::optional<std::vector<positions::TreeLine>> indexedTree(const ListSnapshot& games, const chess::Position& position,
                                                            const std::atomic<bool>* cancel);
