/*
 * Tracks a current node index in a game it points to but does not own. Node 0 is the start, each
 * node has a parent, and its first child continues its line. Every step fails with false when no
 * game is set or the step leaves the tree.
 */
#include "programs/explorer/logic/GameNavigator.h"

#include <algorithm>

void GameNavigator::setGame(const chess::Game* game)
{
    game_ = game;
    // A new game always starts at its root.
    current_ = 0;
}

bool GameNavigator::goTo(int node)
{
    if (!game_ || node < 0 || node >= int(game_->nodes.size()))
        return false;
    current_ = node;
    return true;
}

bool GameNavigator::forward()
{
    if (!game_ || game_->nodes[current_].children.empty())
        return false;
    // The first child continues the line, so forward stays on the main line or on the entered
    // variation.
    current_ = game_->nodes[current_].children.front();
    return true;
}

bool GameNavigator::back()
{
    if (!game_ || current_ == 0)
        return false;
    current_ = game_->nodes[current_].parent;
    return true;
}

void GameNavigator::toEnd()
{
    while (forward()) {
    }
}

bool GameNavigator::nextAlternative()
{
    return stepAlternative(+1);
}
bool GameNavigator::previousAlternative()
{
    return stepAlternative(-1);
}

bool GameNavigator::stepAlternative(int by)
{
    if (!game_ || current_ == 0)
        return false;
    const auto& siblings = game_->nodes[game_->nodes[current_].parent].children;
    const auto at = std::find(siblings.begin(), siblings.end(), current_) - siblings.begin();
    // For example, at index 1 of 3 siblings, +1 gives 2 and -1 gives 0; going past either end
    // returns false.
    const auto next = at + by;
    if (next < 0 || next >= std::ptrdiff_t(siblings.size()))
        return false;
    current_ = siblings[std::size_t(next)];
    return true;
}
