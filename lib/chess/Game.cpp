/*
 * Stores a game as a flat vector of nodes linked by parent index and child-index lists, with node
 * 0 as the start. reset clears tags, result, error and the root's fields, then shrinks the vector
 * to the root. resetKeepingNodes leaves the later nodes in place so their storage can be filled
 * again. addMove appends a node with its SAN and position and lists it as its parent's last child.
 */
#include "lib/chess/Game.h"

#include "lib/chess/San.h"

namespace chess {

Game::Game()
{
    reset();
}

void Game::reset(const Position& start)
{
    resetKeepingNodes(start);
    nodes.resize(1);
}

void Game::resetKeepingNodes(const Position& start)
{
    tags.clear();
    if (nodes.empty())
        nodes.emplace_back();
    GameNode& root = nodes.front();
    root.parent = -1;
    root.children.clear();
    root.move = Move::null();
    root.san.clear();
    root.nags.clear();
    root.commentBefore.clear();
    root.commentAfter.clear();
    root.position = start;
    result.clear();
    error.reset();
}

std::string Game::tag(std::string_view name) const
{
    // This is a linear scan, so with duplicate names the first value wins.
    for (const auto& [tagName, value] : tags)
        if (tagName == name)
            return value;
    return {};
}

std::vector<int> Game::mainLine() const
{
    std::vector<int> line{0};
    for (int node = 0; !nodes[std::size_t(node)].children.empty();) {
        node = nodes[std::size_t(node)].children.front();
        line.push_back(node);
    }
    return line;
}

int Game::addMove(int parent, const Move& move)
{
    // before refers into nodes and is used only ahead of push_back, which may reallocate the
    // vector.
    const Position& before = nodes[std::size_t(parent)].position;
    GameNode node;
    node.parent = parent;
    node.move = move;
    node.san = toSan(before, move);
    node.position = before.after(move);
    nodes.push_back(std::move(node));
    const int index = int(nodes.size()) - 1;
    // The parent is looked up again by index because push_back may have moved it.
    nodes[std::size_t(parent)].children.push_back(index);
    return index;
}

}  // namespace chess
