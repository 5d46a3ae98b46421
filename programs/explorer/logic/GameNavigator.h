#pragma once

#include "lib/chess/Game.h"

// Where the user stands in a game's tree of moves, and the steps they can take.
// Forward follows the line the user is on: the main line, or the variation
// they entered.
class GameNavigator {
public:
    void setGame(const chess::Game* game);

    int current() const { return current_; }
    // Goes to any node; false when there is no such node.
    bool goTo(int node);
    bool forward();
    bool back();
    void toStart() { goTo(0); }
    // The end of the line the current move is on.
    void toEnd();
    // Steps among the moves that could have been played instead of the
    // current one: the move of the line and its variations, in written order.
    bool nextAlternative();
    bool previousAlternative();

private:
    bool stepAlternative(int by);

    const chess::Game* game_ = nullptr;
    int current_ = 0;
};
