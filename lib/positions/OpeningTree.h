#pragma once
// The moves played from one position in a set of games, with how they scored:
// what an opening tree shows for the position.

#include "lib/pgn_scan/GameRecord.h"
#include "lib/positions/PositionFinder.h"

#include "lib/chess/Types.h"
#include "lib/pgn_text/TagValues.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace positions {

struct GameFacts;

struct TreeLine {
    // SAN; "(end)" for the games that end at the position, "(unreadable)" for
    // those whose next move cannot be played (their text has a fault there).
    std::string move;
    std::uint64_t games = 0, whiteWins = 0, draws = 0, blackWins = 0;
    std::uint64_t eloSum = 0, eloCount = 0;  // Elo of the side to move, where the game gives it
    int lastYear = 0;                        // the latest year a game gives, 0 when none does
    // The side to move's performance: its games with a result and the
    // opponent's Elo, their Elo summed and its points in them (a draw 1, a win 2).
    std::uint64_t ratedGames = 0, opponentEloSum = 0, ratedHalfPoints = 0;
    std::uint64_t yearSum = 0, yearCount = 0;  // the years the games give

    // Games without one of the three results (unfinished, "*", or none given).
    std::uint64_t unfinished() const { return games - whiteWins - draws - blackWins; }
    // White's score in percent over the finished games: a win counts 1, a
    // draw a half; 0 when none is finished.
    double score() const;
    bool hasScore() const { return whiteWins + draws + blackWins > 0; }
    // The average Elo of the side to move, 0 when no game gives one.
    int averageElo() const;
    // The side to move's performance rating, as FIDE rates a tournament: the
    // opponents' average Elo and the rating difference its score in percent
    // gives (FIDE's table); 0 when no game has a result and the opponent's Elo.
    int performance() const;
    bool hasPerformance() const { return ratedGames > 0; }
    // Draws in percent of the finished games, 0 when none is finished.
    double drawShare() const;
    // The average of the years the games give, 0 when none does.
    int averageYear() const;

    // Counts one more game, the side to move's being `toMove`.
    void count(const GameFacts& facts, chess::Colour toMove);
};

// What a tree counts of one game, read from its tags.
struct GameFacts {
    pgn_text::GameResult result = pgn_text::GameResult::Unknown;
    std::optional<int> whiteElo, blackElo, year;
};
GameFacts factsOf(const pgn_scan::GameRecord& game);
// The same from a game's text, from its first tag line.
GameFacts factsOf(std::string_view gameText);

// The line a game that reaches the position counts in: the move it plays
// there, "(end)" or "(unreadable)".
std::string lineName(const PositionHit& hit);

// The rating difference FIDE's table gives a score of `percent` (0 to 100).
int ratingDifference(int percent);

class OpeningTree {
public:
    // `toMove`: who is to move in the position.
    explicit OpeningTree(chess::Colour toMove) : toMove_(toMove) {}

    void add(const PositionHit& hit, const pgn_scan::GameRecord& game);
    void add(const PositionHit& hit, const GameFacts& facts);
    // Adds a line counted elsewhere (a position index) to the line of its move.
    void add(const TreeLine& counted);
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
// One JSON object per move and line; after the fields of the text, the
// performance, the draws' share, the average and the last year (null where
// no game gives one).
std::string treeJson(const std::vector<TreeLine>& lines);

}  // namespace positions
