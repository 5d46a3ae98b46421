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
    // SAN; "(end)" for the games that end at the position, "(unreadable)" for
    // those whose next move cannot be played (their text has a fault there).
    std::string move;
    std::uint64_t games = 0, whiteWins = 0, draws = 0, blackWins = 0;
    std::uint64_t eloSum = 0, eloCount = 0;  // Elo of the side to move, where the game gives it
    int lastYear = 0;                        // the latest year a game gives, 0 when none does

    // Games without one of the three results (unfinished, "*", or none given).
    std::uint64_t unfinished() const { return games - whiteWins - draws - blackWins; }
    // White's score in percent over the finished games: a win counts 1, a
    // draw a half; 0 when none is finished.
    double score() const;
    bool hasScore() const { return whiteWins + draws + blackWins > 0; }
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
    // By games, most first, then by move; "(end)" and "(unreadable)" last.
    std::vector<TreeLine> lines() const;

private:
    chess::Colour toMove_;
    std::map<std::string, TreeLine> byMove_;
};

// "move games white draws black unfinished score elo" lines, tab-separated,
// after a header line; "-" for a score or Elo that no game gives.
std::string treeText(const std::vector<TreeLine>& lines);
// One JSON object per move and line.
std::string treeJson(const std::vector<TreeLine>& lines);

}  // namespace positions
