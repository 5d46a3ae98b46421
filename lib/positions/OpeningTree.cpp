/*
 * Counts, for one position, how the games that reach it go on, one TreeLine per next move keyed by
 * its text in byMove_. TreeLine::count folds one game's facts in from the view of the side to
 * move. The add overloads and merge sum counts made elsewhere into the same keys. lines() then
 * sorts the rows, and treeText or treeJson writes them out.
 */
#include "lib/positions/OpeningTree.h"

#include "lib/pgn_text/TagLine.h"
#include "lib/pgn_text/TagValues.h"

#include <algorithm>
#include <cstdio>

namespace positions {

namespace {

// Labels for the rows that are no move: games that end at the position, and games whose next move
// could not be read. lineName and rank both depend on these exact strings.
constexpr const char* kEnd = "(end)";
constexpr const char* kUnreadable = "(unreadable)";

// One decimal, as printf rounds it: 66.666… becomes "66.7".
std::string oneDecimal(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string eloText(const TreeLine& line)
{
    return line.eloCount ? std::to_string(line.averageElo()) : std::string("-");
}

std::string scoreText(const TreeLine& line)
{
    return line.hasScore() ? oneDecimal(line.score()) : std::string("-");
}

// A value that is not known is written as a bare JSON null; the text is still built either way and
// then dropped.
std::string orNull(bool known, const std::string& value)
{
    return known ? value : std::string("null");
}

// FIDE's table of the rating difference a score of 50, 51, ... 100 percent
// gives; a score below 50 gives the same below zero.
constexpr int kRatingDifference[51] = {0,   7,   14,  21,  29,  36,  43,  50,  57,  65,  72,  80,  87,
                                       95,  102, 110, 117, 125, 133, 141, 149, 158, 166, 175, 184, 193,
                                       202, 211, 220, 230, 240, 251, 262, 273, 284, 296, 309, 322, 336,
                                       351, 366, 383, 401, 422, 444, 470, 501, 538, 589, 677, 800};

// The rows that are no move are listed after the moves, the end first.
int rank(const std::string& move)
{
    // Gives 0 for a move, 1 for the end row and 2 for the unreadable row; lines() sorts by this
    // first.
    return move == kEnd ? 1 : move == kUnreadable ? 2 : 0;
}

}  // namespace

double TreeLine::score() const
{
    // White's score in percent over the decided games only. For example, 3 white wins, 2 draws and
    // 1 black win give 100·(3+1)/6 = 66.7. With no decided game it gives 0.0.
    const std::uint64_t finished = whiteWins + draws + blackWins;
    return finished ? 100.0 * (double(whiteWins) + double(draws) / 2) / double(finished) : 0.0;
}

int TreeLine::averageElo() const
{
    // Rounds half up in integers: a sum of 5401 over 2 players gives (5401+1)/2 = 2701.
    return eloCount ? int((eloSum + eloCount / 2) / eloCount) : 0;
}

int ratingDifference(int percent)
{
    // The clamp keeps both indices within 0..50. For example, 30 percent gives the negative of
    // entry 20.
    percent = std::clamp(percent, 0, 100);
    return percent >= 50 ? kRatingDifference[percent - 50] : -kRatingDifference[50 - percent];
}

int TreeLine::performance() const
{
    if (!ratedGames)
        return 0;
    // Both rounded to the nearest: the average to an Elo, the score (half points over games) to a percent.
    const int average = int((opponentEloSum + ratedGames / 2) / ratedGames);
    // Half points over twice the games, rounded to a percent. For example, two wins and a draw in
    // 3 games give 5 half points, so (500+3)/6 = 83. With opponents summing 7500, the average is
    // (7500+1)/3 = 2500, and the performance is 2500 + ratingDifference(83).
    const int percent = int((100 * ratedHalfPoints + ratedGames) / (2 * ratedGames));
    return average + ratingDifference(percent);
}

double TreeLine::drawShare() const
{
    const std::uint64_t finished = whiteWins + draws + blackWins;
    return finished ? 100.0 * double(draws) / double(finished) : 0.0;
}

int TreeLine::averageYear() const
{
    return yearCount ? int((yearSum + yearCount / 2) / yearCount) : 0;
}

void TreeLine::count(const GameFacts& facts, chess::Colour toMove)
{
    using pgn_text::GameResult;
    // Every game counts here, whatever its result; only the three decided results add to the
    // outcome counters.
    ++games;
    if (facts.result == GameResult::WhiteWins)
        ++whiteWins;
    else if (facts.result == GameResult::BlackWins)
        ++blackWins;
    else if (facts.result == GameResult::Draw)
        ++draws;
    // Elo and performance are seen from the side to move at the position: its own Elo is averaged,
    // and its opponent's Elo feeds the performance.
    const bool white = toMove == chess::Colour::White;
    if (const std::optional<int>& own = white ? facts.whiteElo : facts.blackElo) {
        eloSum += std::uint64_t(*own);
        ++eloCount;
    }
    const std::optional<int>& opponent = white ? facts.blackElo : facts.whiteElo;
    // Performance uses only games with both an opponent Elo and a known result, so ratedGames can
    // be below games. A win gives 2 half points, a draw 1 and a loss 0.
    if (opponent && facts.result != GameResult::Unknown) {
        ++ratedGames;
        opponentEloSum += std::uint64_t(*opponent);
        const GameResult won = white ? GameResult::WhiteWins : GameResult::BlackWins;
        ratedHalfPoints += facts.result == won ? 2 : facts.result == GameResult::Draw ? 1 : 0;
    }
    if (facts.year) {
        lastYear = std::max(lastYear, *facts.year);
        yearSum += std::uint64_t(*facts.year);
        ++yearCount;
    }
}

GameFacts factsOf(const pgn_scan::GameRecord& game)
{
    return {pgn_text::readResult(game.result), pgn_text::readElo(game.whiteElo), pgn_text::readElo(game.blackElo),
            pgn_text::readDate(game.date).year};
}

void OpeningTree::add(const PositionHit& hit, const pgn_scan::GameRecord& game)
{
    add(hit, factsOf(game));
}

std::string lineName(const PositionHit& hit)
{
    // A recorded next move wins; otherwise the unreadable flag decides between the two non-move
    // labels.
    return !hit.next.empty() ? hit.next : hit.nextUnread ? kUnreadable : kEnd;
}

void OpeningTree::add(const PositionHit& hit, const GameFacts& facts)
{
    byMove_[lineName(hit)].count(facts, toMove_);
}

void OpeningTree::add(const TreeLine& counted)
{
    // operator[] makes a zeroed line for a new key. Every counter is summed, except lastYear,
    // which takes the maximum.
    TreeLine& line = byMove_[counted.move];
    line.games += counted.games;
    line.whiteWins += counted.whiteWins;
    line.draws += counted.draws;
    line.blackWins += counted.blackWins;
    line.eloSum += counted.eloSum;
    line.eloCount += counted.eloCount;
    line.lastYear = std::max(line.lastYear, counted.lastYear);
    line.ratedGames += counted.ratedGames;
    line.opponentEloSum += counted.opponentEloSum;
    line.ratedHalfPoints += counted.ratedHalfPoints;
    line.yearSum += counted.yearSum;
    line.yearCount += counted.yearCount;
}

GameFacts factsOf(std::string_view gameText)
{
    pgn_scan::GameRecord game;
    std::vector<pgn_text::TagView> tags;
    // Only the leading run of tag lines is read; the first line not starting with '[' (movetext or
    // a blank line) ends it.
    while (!gameText.empty() && gameText.front() == '[') {
        const std::size_t end = std::min(gameText.find('\n'), gameText.size());
        std::string_view line = gameText.substr(0, end);
        gameText.remove_prefix(std::min(end + 1, gameText.size()));
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Only the lines that may hold the four tags wanted are read.
        const bool wanted = line.rfind("[Result", 0) == 0 || line.rfind("[WhiteElo", 0) == 0 ||
                            line.rfind("[BlackElo", 0) == 0 || line.rfind("[Date", 0) == 0 ||
                            line.find("][") != std::string_view::npos;
        if (!wanted || !pgn_text::parseTagLine(line, tags))
            continue;
        for (const pgn_text::TagView& tag : tags) {
            // A tag seen again overwrites the value it had before.
            std::string* value = tag.name == "Result"     ? &game.result
                                 : tag.name == "WhiteElo" ? &game.whiteElo
                                 : tag.name == "BlackElo" ? &game.blackElo
                                 : tag.name == "Date"     ? &game.date
                                                          : nullptr;
            if (value)
                value->assign(tag.value);
        }
    }
    return factsOf(game);
}

void OpeningTree::add(const PositionHit& hit, std::string_view gameText)
{
    add(hit, factsOf(gameText));
}

void OpeningTree::merge(const OpeningTree& other)
{
    for (const auto& [move, theirs] : other.byMove_) {
        // The map's key is the move, so the copy gets its move set from the key before add() files
        // it under that key.
        TreeLine line = theirs;
        line.move = move;
        add(line);
    }
}

std::vector<TreeLine> OpeningTree::lines() const
{
    std::vector<TreeLine> lines;
    for (const auto& [move, line] : byMove_) {
        lines.push_back(line);
        lines.back().move = move;
    }
    // Moves come first, then the end row, then the unreadable row. Within a rank, more games come
    // first, and ties go by move text so the order is fixed.
    std::sort(lines.begin(), lines.end(), [](const TreeLine& a, const TreeLine& b) {
        if (rank(a.move) != rank(b.move))
            return rank(a.move) < rank(b.move);
        return a.games != b.games ? a.games > b.games : a.move < b.move;
    });
    return lines;
}

std::string treeText(const std::vector<TreeLine>& lines)
{
    std::string text = "move\tgames\twhite\tdraws\tblack\tunfinished\tscore\telo\n";
    for (const TreeLine& line : lines)
        text += line.move + '\t' + std::to_string(line.games) + '\t' + std::to_string(line.whiteWins) + '\t' +
                std::to_string(line.draws) + '\t' + std::to_string(line.blackWins) + '\t' +
                std::to_string(line.unfinished()) + '\t' + scoreText(line) + '\t' + eloText(line) + '\n';
    return text;
}

std::string treeJson(const std::vector<TreeLine>& lines)
{
    // One JSON object per line, each ending with a newline, with no enclosing array.
    std::string text;
    for (const TreeLine& line : lines) {
        text += "{\"move\":\"" + line.move + "\",\"games\":" + std::to_string(line.games) +
                ",\"white\":" + std::to_string(line.whiteWins) + ",\"draws\":" + std::to_string(line.draws) +
                ",\"black\":" + std::to_string(line.blackWins) +
                ",\"unfinished\":" + std::to_string(line.unfinished()) +
                ",\"score\":" + (line.hasScore() ? oneDecimal(line.score()) : std::string("null")) +
                ",\"elo\":" + (line.eloCount ? eloText(line) : std::string("null")) +
                ",\"perf\":" + orNull(line.hasPerformance(), std::to_string(line.performance())) +
                ",\"drawShare\":" + orNull(line.hasScore(), oneDecimal(line.drawShare())) +
                ",\"averageYear\":" + orNull(line.yearCount > 0, std::to_string(line.averageYear())) +
                ",\"lastYear\":" + orNull(line.lastYear > 0, std::to_string(line.lastYear)) + "}\n";
    }
    return text;
}

}  // namespace positions
