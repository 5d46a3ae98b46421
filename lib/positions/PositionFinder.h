#pragma once
// Whether a game's main line passes through a position, read only as far as
// needed: up to the move after the first time it stands there, or until the
// game can no longer come to it.

#include "lib/positions/MainLineReader.h"
#include "lib/positions/PositionTarget.h"

#include <string>
#include <string_view>

namespace positions {

struct PositionHit {
    bool reached = false;
    int ply = 0;       // half-moves from the game's start to the first time it stands there
    std::string next;  // the move played from there (SAN); empty when the game ends there
    bool nextUnread = false;  // the game goes on from there with a move that cannot be played
};

class PositionFinder {
public:
    explicit PositionFinder(PositionTarget target) : target_(target) {}

    // One game's text, from its first tag line.
    PositionHit find(std::string_view gameText);

private:
    PositionTarget target_;
    MainLineReader reader_;
};

}  // namespace positions
