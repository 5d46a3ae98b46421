#pragma once

#include "qt/playback/GameTextSources.h"

#include <QString>
#include <functional>

class Playback;

// The Move button: one half-move of the current game per click. The state
// lives until New resets it; results and faults of form do not.
class MoveStepper {
public:
    static constexpr int kFirstMoveSearchTokens = 51;  // tokens searched for the one beginning with "1."
    static constexpr int kMaxClicks = 300;

    QString GameText;
    int TextPos = 1;        // 1-based read position; 1 = not opened since New
    int MoveCount = 0;      // clicks since New
    bool WhiteNext = true;  // the next token is a move number with White's move
    QString Token;          // the token last read for the current click

    void reset();
    // One click. loadGameText is asked for the text only when the game is not opened yet.
    void click(Playback& playback, const std::function<GameTextLoad()>& loadGameText);
};
