#pragma once
// The moves played from one position in a set of games, with how they scored:
// what an opening tree shows for the position.

#include "lib/pgn_scan/GameRecord.h"
#include "lib/positions/PositionFinder.h"

#include "lib/chess/Types.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace positions {

struct TreeLine {
    std::string move;  // SAN, or "(end)" for the games that end at the position
    std::uint64_t games = 0, whiteWins = 0, draws = 0, blackWins = 0;
    std::uint64_t eloSum = 0, eloCount = 0;  // Elo of the side to move, where the game gives it
    int lastYear = 0;                        // the latest year a game gives, 0 when none does

    // White's score in percent: a win counts 1, a draw a half.
    double score() const;
    // The average Elo of the side to move, 0 when no game gives one.
    int averageElo() const;
};

class OpeningTree {
public:
    // `toMove`: who is to move in the position.
    explicit OpeningTree(chess::Colour toMove) : toMove_(toMove) {}

    void add(const PositionHit& hit, const pgn_scan::GameRecord& game);
    // The same from the game's text, its result, ratings and date read from its tags.
    void add(const PositionHit& hit, std::string_view gameText);
    // Adds what another tree of the same position counted.
    void merge(const OpeningTree& other);
    // By games, most first, then by move; "(end)" last.
    std::vector<TreeLine> lines() const;

private:
    chess::Colour toMove_;
    std::map<std::string, TreeLine> byMove_;
};

// "move games white draws black score elo" lines, tab-separated, after a header line.
std::string treeText(const std::vector<TreeLine>& lines);
// One JSON object per move and line.
std::string treeJson(const std::vector<TreeLine>& lines);

}  // namespace positions
