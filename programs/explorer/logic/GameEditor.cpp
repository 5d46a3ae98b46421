/*
 * Keeps the edit history as whole-game steps: steps_ holds the games, at_ the one shown, and
 * saved_ the one matching the file, or kGone once that step is dropped. Every edit goes through
 * change, which edits a copy and, on success, drops the redo steps, records where the user stood
 * and appends the result. Most wrappers reject no-op edits first, so that no empty step is kept.
 * Undo and redo only move at_ and return the node stored with the step.
 */
#include "programs/explorer/logic/GameEditor.h"

#include "lib/chess/GameEdit.h"

#include <algorithm>
#include <limits>

namespace {

// At_ never reaches this value, so once saved_ holds it, modified() stays true.
constexpr std::size_t kGone = std::numeric_limits<std::size_t>::max();

bool isMoveMark(int nag)
{
    return nag >= 1 && nag <= 6;
}
bool isPositionSign(int nag)
{
    return nag >= 10 && nag <= 19;
}

// The first move of the variation `node` is in, or -1 on the main line.
int variationStart(const chess::Game& game, int node)
{
    // Walks up the parents; a node that is not its parent's first child starts a variation.
    // Reaching the root means the node is on the main line.
    for (; node > 0; node = game.nodes[std::size_t(node)].parent)
        if (game.nodes[std::size_t(game.nodes[std::size_t(node)].parent)].children.front() != node)
            return node;
    return -1;
}

// Where the comment read before `node`'s move is kept: a reader gives a
// comment between two moves to the move before it, and only a variation's
// first move, or the game's, a comment of its own before it.
template <typename G>
auto& commentBeforeOf(G& game, int node)
{
    // The root's commentAfter stands for the game's first comment.
    if (node == 0)
        return game.nodes.front().commentAfter;
    const int parent = game.nodes[std::size_t(node)].parent;
    // A first child continues its parent's line, so its comment before is held as the parent's
    // comment after.
    if (game.nodes[std::size_t(parent)].children.front() == node)
        return game.nodes[std::size_t(parent)].commentAfter;
    return game.nodes[std::size_t(node)].commentBefore;
}

}  // namespace

// One default step, so game() has a game from the start.
GameEditor::GameEditor() : steps_(1) {}

void GameEditor::setGame(chess::Game game)
{
    steps_.clear();
    steps_.push_back({std::move(game), 0});
    at_ = saved_ = 0;
    ++revision_;
}

int GameEditor::undo()
{
    if (!canUndo())
        return -1;
    ++revision_;
    return steps_[--at_].node;
}

int GameEditor::redo()
{
    if (!canRedo())
        return -1;
    ++revision_;
    return steps_[++at_].node;
}

int GameEditor::change(int node, const std::function<int(chess::Game&)>& edit)
{
    // The edit works on a copy; when it returns -1, the history is left untouched.
    chess::Game edited = game();
    const int shown = edit(edited);
    if (shown < 0)
        return -1;
    // A change made after Undo drops the steps undone.
    steps_.resize(at_ + 1);
    // The saved step was among those just dropped, so no step matches the file any more.
    if (saved_ != kGone && saved_ > at_)
        saved_ = kGone;
    // The node is stored in the step being left, so undo returns to where the change was made.
    steps_[at_].node = node;
    steps_.push_back({std::move(edited), shown});
    ++at_;
    ++revision_;
    // Past kMostSteps the oldest step goes and every index shifts down by one. With 101 steps and
    // saved_ at 3, saved_ becomes 2; a saved_ of 0 is lost.
    if (steps_.size() > kMostSteps) {
        steps_.erase(steps_.begin());
        --at_;
        saved_ = saved_ == 0 || saved_ == kGone ? kGone : saved_ - 1;
    }
    return shown;
}

int GameEditor::playMove(int node, const chess::Move& move)
{
    // Following a child the game already has costs no step.
    for (const int child : game().nodes[std::size_t(node)].children)
        if (game().nodes[std::size_t(child)].move == move)
            return child;
    return change(node, [&](chess::Game& game) { return chess::playMove(game, node, move); });
}

int GameEditor::playLine(int node, const std::vector<chess::Move>& moves)
{
    int last = node;
    const int made = change(node, [&](chess::Game& game) {
        const std::size_t before = game.nodes.size();
        for (const chess::Move& move : moves)
            last = chess::playMove(game, last, move);
        // No new node means the whole line was already in the game, so no step is kept and last is
        // returned.
        return game.nodes.size() != before ? last : -1;
    });
    return made >= 0 ? made : last;  // a line the game has is only followed
}

int GameEditor::promoteVariation(int node)
{
    return change(node, [&](chess::Game& game) { return chess::promoteVariation(game, node) ? node : -1; });
}

int GameEditor::moveVariationUp(int node)
{
    return change(node, [&](chess::Game& game) { return chess::moveVariationUp(game, node) ? node : -1; });
}

int GameEditor::deleteVariation(int node)
{
    const int start = variationStart(game(), node);
    // Main-line nodes are in no variation, so there is nothing to delete.
    if (start < 0)
        return -1;
    const int branch = game().nodes[std::size_t(start)].parent;
    return change(node, [&](chess::Game& game) { return chess::deleteVariation(game, start, branch); });
}

int GameEditor::deleteMovesAfter(int node)
{
    if (game().nodes[std::size_t(node)].children.empty())
        return -1;
    return change(node, [&](chess::Game& game) { return chess::deleteMovesAfter(game, node, node); });
}

int GameEditor::deleteMovesBefore(int node)
{
    if (node == 0)
        return -1;
    return change(node, [&](chess::Game& game) { return chess::deleteMovesBefore(game, node, node); });
}

std::string GameEditor::commentBefore(const chess::Game& game, int node)
{
    return commentBeforeOf(game, node);
}

int GameEditor::setCommentBefore(int node, const std::string& text)
{
    if (commentBefore(game(), node) == text)
        return -1;
    return change(node, [&](chess::Game& game) {
        commentBeforeOf(game, node) = text;
        return node;
    });
}

int GameEditor::setCommentAfter(int node, const std::string& text)
{
    // The start's comment after it is the one before the first move.
    if (game().nodes[std::size_t(node)].commentAfter == text)
        return -1;
    return change(node, [&](chess::Game& game) {
        game.nodes[std::size_t(node)].commentAfter = text;
        return node;
    });
}

int GameEditor::setMoveMark(int node, int nag)
{
    // The start has no move to mark; only 0 or a value in the range is accepted.
    if (node == 0 || (nag != 0 && !isMoveMark(nag)))
        return -1;
    return change(node, [&](chess::Game& game) {
        const std::vector<int> before = game.nodes[std::size_t(node)].nags;
        chess::setMoveMark(game, node, nag);
        return game.nodes[std::size_t(node)].nags != before ? node : -1;
    });
}

int GameEditor::setPositionSign(int node, int nag)
{
    if (node == 0 || (nag != 0 && !isPositionSign(nag)))
        return -1;
    return change(node, [&](chess::Game& game) {
        const std::vector<int> before = game.nodes[std::size_t(node)].nags;
        chess::setPositionSign(game, node, nag);
        return game.nodes[std::size_t(node)].nags != before ? node : -1;
    });
}

int GameEditor::setTags(int node, Tags tags)
{
    if (tags == game().tags)
        return -1;
    return change(node, [&](chess::Game& game) {
        game.tags = std::move(tags);
        return node;
    });
}

int GameEditor::setResult(int node, const std::string& result)
{
    return change(node, [&](chess::Game& game) {
        const auto tag = std::find_if(game.tags.begin(), game.tags.end(),
                                      [](const auto& pair) { return pair.first == "Result"; });
        // When the result and the tag already agree, no step is kept. A missing Result tag is
        // never added.
        if (game.result == result && (tag == game.tags.end() || tag->second == result))
            return -1;
        game.result = result;
        if (tag != game.tags.end())
            tag->second = result;
        return node;
    });
}
