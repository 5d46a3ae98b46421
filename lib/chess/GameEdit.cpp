#include "lib/chess/GameEdit.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace chess {

namespace {

constexpr int kFirstMoveMark = 1, kLastMoveMark = 6;
constexpr int kFirstPositionSign = 10, kLastPositionSign = 19;

GameNode& at(Game& game, int node)
{
    return game.nodes[std::size_t(node)];
}

// The first node of the line holding `node`: it is a variation at its
// parent, the branch point. 0 when node is on the game's main line.
int lineStart(const Game& game, int node)
{
    while (node > 0) {
        const GameNode& parent = game.nodes[std::size_t(game.nodes[std::size_t(node)].parent)];
        if (parent.children.front() != node)
            return node;
        node = game.nodes[std::size_t(node)].parent;
    }
    return 0;
}

// Marks `node` and everything under it.
void markSubtree(const Game& game, int node, std::vector<bool>& marked)
{
    std::vector<int> stack{node};
    while (!stack.empty()) {
        const int current = stack.back();
        stack.pop_back();
        marked[std::size_t(current)] = true;
        for (int child : game.nodes[std::size_t(current)].children)
            stack.push_back(child);
    }
}

// Removes the marked nodes (never the root, and every child of a removed node
// removed too), keeps the order of the others and renumbers their links.
// Returns the new index of `keep`, -1 when it went.
int removeMarked(Game& game, const std::vector<bool>& removed, int keep)
{
    std::vector<int> index(game.nodes.size(), -1);
    int next = 0;
    for (std::size_t i = 0; i < game.nodes.size(); ++i)
        if (!removed[i])
            index[i] = next++;
    std::vector<GameNode> kept;
    kept.reserve(std::size_t(next));
    for (std::size_t i = 0; i < game.nodes.size(); ++i) {
        if (removed[i])
            continue;
        GameNode node = std::move(game.nodes[i]);
        if (node.parent >= 0)
            node.parent = index[std::size_t(node.parent)];
        std::vector<int> children;
        for (int child : node.children)
            if (index[std::size_t(child)] >= 0)
                children.push_back(index[std::size_t(child)]);
        node.children = std::move(children);
        kept.push_back(std::move(node));
    }
    game.nodes = std::move(kept);
    return keep >= 0 && std::size_t(keep) < index.size() ? index[std::size_t(keep)] : -1;
}

void setTag(Game& game, const std::string& name, const std::string& value)
{
    for (auto& [tagName, tagValue] : game.tags)
        if (tagName == name) {
            tagValue = value;
            return;
        }
    game.tags.emplace_back(name, value);
}

// SetUp and FEN as the start asks: there for any start but the standard one.
void tagStart(Game& game)
{
    if (game.start() == Position::starting()) {
        game.tags.erase(std::remove_if(game.tags.begin(), game.tags.end(),
                                       [](const auto& tag) { return tag.first == "SetUp" || tag.first == "FEN"; }),
                        game.tags.end());
        return;
    }
    setTag(game, "SetUp", "1");
    setTag(game, "FEN", game.start().fen());
}

void joinComment(std::string& comment, const std::string& more)
{
    if (!comment.empty() && !more.empty())
        comment += ' ';
    comment += more;
}

bool inRange(int nag, int first, int last)
{
    return nag >= first && nag <= last;
}

// Replaces the glyph of [first, last] by `nag` (0: none), put before the
// first glyph `goesBefore` holds for.
template <typename Before>
void setGlyph(Game& game, int node, int nag, int first, int last, Before goesBefore)
{
    if (node <= 0 || std::size_t(node) >= game.nodes.size() || (nag != 0 && !inRange(nag, first, last)))
        return;
    std::vector<int>& nags = at(game, node).nags;
    nags.erase(std::remove_if(nags.begin(), nags.end(), [&](int n) { return inRange(n, first, last); }), nags.end());
    if (nag != 0)
        nags.insert(std::find_if(nags.begin(), nags.end(), goesBefore), nag);
}

}  // namespace

Game newGame(const Position& start)
{
    Game game;
    game.reset(start);
    tagStart(game);
    return game;
}

int playMove(Game& game, int node, const Move& move)
{
    for (int child : at(game, node).children)
        if (at(game, child).move == move)
            return child;
    return game.addMove(node, move);
}

bool promoteVariation(Game& game, int node)
{
    const int first = lineStart(game, node);
    if (first == 0)
        return false;
    std::vector<int>& siblings = at(game, at(game, first).parent).children;
    std::iter_swap(siblings.begin(), std::find(siblings.begin(), siblings.end(), first));
    return true;
}

bool moveVariationUp(Game& game, int node)
{
    const int first = lineStart(game, node);
    if (first == 0)
        return false;
    std::vector<int>& siblings = at(game, at(game, first).parent).children;
    const auto place = std::find(siblings.begin(), siblings.end(), first);
    std::iter_swap(place - 1, place);
    return true;
}

int deleteVariation(Game& game, int node, int keep)
{
    const int first = lineStart(game, node);
    if (first == 0)
        return keep;
    std::vector<bool> removed(game.nodes.size(), false);
    markSubtree(game, first, removed);
    return removeMarked(game, removed, keep);
}

int deleteMovesAfter(Game& game, int node, int keep)
{
    std::vector<bool> removed(game.nodes.size(), false);
    for (int child : at(game, node).children)
        markSubtree(game, child, removed);
    return removeMarked(game, removed, keep);
}

int deleteMovesBefore(Game& game, int node, int keep)
{
    if (node == 0)
        return keep;
    // The start keeps index 0 and takes the node's position, moves and
    // comment; the node's own place goes with the moves before it.
    std::vector<bool> kept(game.nodes.size(), false);
    for (int child : at(game, node).children)
        markSubtree(game, child, kept);
    std::vector<bool> removed(game.nodes.size());
    for (std::size_t i = 0; i < removed.size(); ++i)
        removed[i] = !kept[i];
    GameNode& start = at(game, 0);
    GameNode& newStart = at(game, node);
    // The game's first comment (the start's, or the one before its first
    // move), then the one after the node.
    std::string comment = start.commentAfter;
    if (!start.children.empty())
        joinComment(comment, at(game, start.children.front()).commentBefore);
    joinComment(comment, newStart.commentAfter);
    start.position = newStart.position;
    start.children = std::move(newStart.children);
    for (int child : start.children)
        at(game, child).parent = 0;
    // Where a reader puts a comment before the first move.
    if (start.children.empty()) {
        start.commentAfter = std::move(comment);
    } else {
        start.commentAfter.clear();
        std::string& before = at(game, start.children.front()).commentBefore;
        joinComment(comment, before);
        before = std::move(comment);
    }
    removed[0] = false;
    removed[std::size_t(node)] = true;
    const int keptAt = removeMarked(game, removed, keep == node ? 0 : keep);
    tagStart(game);
    return keptAt;
}

void setMoveMark(Game& game, int node, int nag)
{
    setGlyph(game, node, nag, kFirstMoveMark, kLastMoveMark, [](int) { return true; });
}

void setPositionSign(Game& game, int node, int nag)
{
    setGlyph(game, node, nag, kFirstPositionSign, kLastPositionSign,
             [](int other) { return !inRange(other, kFirstMoveMark, kLastMoveMark); });
}

}  // namespace chess
