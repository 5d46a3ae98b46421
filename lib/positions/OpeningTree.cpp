#include "lib/positions/OpeningTree.h"

#include "lib/pgn_text/TagLine.h"
#include "lib/pgn_text/TagValues.h"

#include <algorithm>
#include <cstdio>

namespace positions {

namespace {

constexpr const char* kEnd = "(end)";
constexpr const char* kUnreadable = "(unreadable)";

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

// The rows that are no move are listed after the moves, the end first.
int rank(const std::string& move)
{
    return move == kEnd ? 1 : move == kUnreadable ? 2 : 0;
}

}  // namespace

double TreeLine::score() const
{
    const std::uint64_t finished = whiteWins + draws + blackWins;
    return finished ? 100.0 * (double(whiteWins) + double(draws) / 2) / double(finished) : 0.0;
}

int TreeLine::averageElo() const
{
    return eloCount ? int((eloSum + eloCount / 2) / eloCount) : 0;
}

void OpeningTree::add(const PositionHit& hit, const pgn_scan::GameRecord& game)
{
    TreeLine& line = byMove_[!hit.next.empty() ? hit.next : hit.nextUnread ? kUnreadable : kEnd];
    ++line.games;
    using pgn_text::GameResult;
    const GameResult result = pgn_text::readResult(game.result);
    if (result == GameResult::WhiteWins)
        ++line.whiteWins;
    else if (result == GameResult::BlackWins)
        ++line.blackWins;
    else if (result == GameResult::Draw)
        ++line.draws;
    if (const std::optional<int> elo =
            pgn_text::readElo(toMove_ == chess::Colour::White ? game.whiteElo : game.blackElo)) {
        line.eloSum += std::uint64_t(*elo);
        ++line.eloCount;
    }
    if (const std::optional<int> year = pgn_text::readDate(game.date).year)
        line.lastYear = std::max(line.lastYear, *year);
}

void OpeningTree::add(const PositionHit& hit, std::string_view gameText)
{
    pgn_scan::GameRecord game;
    std::vector<pgn_text::TagView> tags;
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
            std::string* value = tag.name == "Result"     ? &game.result
                                 : tag.name == "WhiteElo" ? &game.whiteElo
                                 : tag.name == "BlackElo" ? &game.blackElo
                                 : tag.name == "Date"     ? &game.date
                                                          : nullptr;
            if (value)
                value->assign(tag.value);
        }
    }
    add(hit, game);
}

void OpeningTree::merge(const OpeningTree& other)
{
    for (const auto& [move, theirs] : other.byMove_) {
        TreeLine& line = byMove_[move];
        line.games += theirs.games;
        line.whiteWins += theirs.whiteWins;
        line.draws += theirs.draws;
        line.blackWins += theirs.blackWins;
        line.eloSum += theirs.eloSum;
        line.eloCount += theirs.eloCount;
        line.lastYear = std::max(line.lastYear, theirs.lastYear);
    }
}

std::vector<TreeLine> OpeningTree::lines() const
{
    std::vector<TreeLine> lines;
    for (const auto& [move, line] : byMove_) {
        lines.push_back(line);
        lines.back().move = move;
    }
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
    std::string text;
    for (const TreeLine& line : lines) {
        text += "{\"move\":\"" + line.move + "\",\"games\":" + std::to_string(line.games) +
                ",\"white\":" + std::to_string(line.whiteWins) + ",\"draws\":" + std::to_string(line.draws) +
                ",\"black\":" + std::to_string(line.blackWins) +
                ",\"unfinished\":" + std::to_string(line.unfinished()) +
                ",\"score\":" + (line.hasScore() ? oneDecimal(line.score()) : std::string("null")) +
                ",\"elo\":" + (line.eloCount ? eloText(line) : std::string("null")) + "}\n";
    }
    return text;
}

}  // namespace positions
