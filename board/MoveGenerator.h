#pragma once

#include "Move.h"
#include "Position.h"

#include <vector>

/// Every legal move of the side to move. Promotions come as queen moves only,
/// since that is the one promotion the board makes.
std::vector<Move> legalMoves(const Position& position);
