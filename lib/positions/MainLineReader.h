#pragma once
// Reads games' main lines position by position, as far as a watch wants,
// keeping its storage from game to game: the fast reading every position
// search here shares.

#include "lib/chess/Game.h"
#include "lib/chess/GameParser.h"

#include <string_view>
#include <vector>

namespace positions {

class MainLineReader {
public:
    // One game's text, from its first tag line. `watch` sees the start and the
    // position after each main-line move and ends the reading by returning false.
    const chess::Game& read(std::string_view gameText, const chess::MainLineWatch& watch);

private:
    chess::Game game_;
    std::vector<chess::GameNode> spare_;
};

}  // namespace positions
