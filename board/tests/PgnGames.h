#pragma once

#include <string>
#include <vector>

// The games of a PGN text, reduced to what a board needs: the starting
// position (empty for the usual one) and the moves of the main line, as SAN
// tokens, without comments, variations, annotations, numbers or result.
struct PgnGame
{
    std::string fen;
    std::vector<std::string> moves;
};

std::vector<PgnGame> readPgnGames(const std::string& text);
std::string readFile(const std::string& path);
