#pragma once

#include "lib/chess/Game.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

// The game shown, as the user changes it: every change one step that Undo
// takes back and Redo makes again, and whether the game differs from the one
// last read or saved. A step keeps the whole game (games are small), with the
// node the user stood on, so Undo also goes back to where the change was made.
//
// Every edit takes the node the user stands on and returns the node to show
// after it, or -1 when it changed nothing (no step is then kept).
class GameEditor {
public:
    using Tags = std::vector<std::pair<std::string, std::string>>;

    GameEditor();

    // A game as read, or a new one: no steps, nothing modified.
    void setGame(chess::Game game);
    const chess::Game& game() const { return steps_[at_].game; }
    // Whether the game differs from the one last read or saved: undoing back
    // to it makes it unmodified again.
    bool modified() const { return at_ != saved_; }
    // The game as it is now is the one in its file.
    void markSaved() { saved_ = at_; }

    // Counts every change, Undo and Redo: a view redraws the game when it moved.
    int revision() const { return revision_; }

    bool canUndo() const { return at_ > 0; }
    bool canRedo() const { return at_ + 1 < steps_.size(); }
    // The node to show after the step, or -1 when there was none to take.
    int undo();
    int redo();

    // A legal move from `node`: the game's own next move or a variation it has
    // is followed without a change; another extends the line or starts a variation.
    int playMove(int node, const chess::Move& move);
    // Moves from `node`, as one step (an engine's line kept as a variation).
    int playLine(int node, const std::vector<chess::Move>& moves);
    // The variation `node` is in swaps places with the line it branches from.
    int promoteVariation(int node);
    // The variation `node` is in comes before the one written before it.
    int moveVariationUp(int node);
    // The variation `node` is in goes, with all it holds; the move it branches
    // from is shown.
    int deleteVariation(int node);
    int deleteMovesAfter(int node);
    // The position at `node` becomes the game's start.
    int deleteMovesBefore(int node);
    // The comment read before the move: after the move before it, unless the
    // move begins a variation. At the start, the game's first comment.
    int setCommentBefore(int node, const std::string& text);
    int setCommentAfter(int node, const std::string& text);
    static std::string commentBefore(const chess::Game& game, int node);
    // A move's mark (1..6: ! ? !! ?? !? ?!) and the sign of its position
    // (10..19: = ∞ += =+ ± ∓ +- -+ ...); 0 takes them off.
    int setMoveMark(int node, int nag);
    int setPositionSign(int node, int nag);
    int setTags(int node, Tags tags);
    // "1-0", "0-1", "1/2-1/2" or "*", in the movetext and the Result tag.
    int setResult(int node, const std::string& result);
    // Any other change of the game, as one step: the function changes the
    // game and returns the node to show, or -1 for no change.
    int change(int node, const std::function<int(chess::Game&)>& edit);

private:
    struct Step {
        chess::Game game;
        int node = 0;  // where the user stood in it
    };
    // Steps kept; the oldest go first past it.
    static constexpr std::size_t kMostSteps = 100;

    std::vector<Step> steps_;
    std::size_t at_ = 0;
    std::size_t saved_ = 0;  // the step as read or saved; past the end when it is gone
    int revision_ = 0;
};
