#pragma once

#include "lib/chess/Game.h"

#include <string>
#include <vector>

// A game's moves as a reader sees them, in order: numbered moves, comments,
// variations opened and closed, the result, and the fault where reading
// stopped. The move list draws these; tests read them.
struct MoveListItem {
    enum class Kind { Move, Comment, VariationStart, VariationEnd, Result, Fault };

    Kind kind;
    // A move with its number where one is due ("12...Nf3!"), a comment, the result.
    // Long words of comments and faults carry zero-width spaces, places to wrap.
    std::string text;
    int node = -1;     // the move's node; for a fault, the node it follows
    int depth = 0;     // 0 on the main line, 1 inside a variation, and so on
};

std::vector<MoveListItem> layOutMoves(const chess::Game& game);

// A zero-width space after every 40 letters of a word (never inside a UTF-8
// letter): the list can then wrap text that is one long word, and lays it out
// in linear time.
std::string breakLongWords(std::string text);
