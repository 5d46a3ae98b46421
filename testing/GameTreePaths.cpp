/*
 * Test helpers for a game tree: find a node by the SAN moves that lead to it, and flatten the
 * written game's movetext onto one line for comparison.
 */
#include "testing/GameTreePaths.h"

#include "lib/chess/GameWriter.h"

#include <sstream>

int nodeAt(const chess::Game& game, const std::string& path)
{
    std::istringstream moves(path);
    int node = 0;
    // Node 0 is the start, and each SAN word must match a child's text exactly, so "e4 c5" steps
    // to the e4 child and then to its c5 child; one word that matches no child makes the whole
    // path -1.
    for (std::string san; moves >> san;) {
        int next = -1;
        for (const int child : game.nodes[std::size_t(node)].children)
            if (game.nodes[std::size_t(child)].san == san)
                next = child;
        if (next < 0)
            return -1;
        node = next;
    }
    return node;
}

std::string movesOf(const chess::Game& game)
{
    std::string text = chess::writeGame(game);
    // Drops the tag section, which is everything up to the first blank line, then the line break
    // before each closing bracket, then turns the remaining breaks into spaces.
    text = text.substr(text.find("\n\n") + 2);
    for (std::size_t at; (at = text.find("\n)")) != std::string::npos;)
        text.erase(at, 1);
    for (char& c : text)
        if (c == '\n')
            c = ' ';
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}
