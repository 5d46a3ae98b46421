/*
 * Turns engine scores into winning chances and move marks, and reads and writes evaluations as
 * [%eval] comments. All scores are from White's side; centipawnsOf maps mate scores onto a capped
 * centipawn scale before winningChances applies its curve. evaluationsOf collects scores already
 * in a game's main-line comments, and marksOf compares the chances before and after each main-line
 * move. annotate writes both the evaluation comments and the marks into the game. Evaluations and
 * marks are indexed like mainLine(), with index 0 the start position.
 */
#include "lib/engine/Annotation.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <regex>

namespace engine {

namespace {

int centipawnsOf(const Score& score)
{
    if (score.kind == Score::Kind::Centipawns)
        return score.value;
    // Mates are capped at 10 moves: mate in 3 gives 1800, #-1 gives -2000, and mate in 15 gives
    // 1100, the same as mate in 10.
    const int moves = std::min(std::abs(score.value), 10);
    // Mate in 0 from the side to move's view is already mated: the sign is the score's.
    return (score.value >= 0 ? 1 : -1) * (21 - moves) * 100;
}

bool isMark(int nag)
{
    return nag >= 1 && nag <= 6;
}

}  // namespace

double winningChances(const Score& white)
{
    // Example: 0 centipawns give 0; 100 give 2 / (1 + e^-0.368) - 1, about 0.18.
    return 2.0 / (1.0 + std::exp(-0.00368208 * centipawnsOf(white))) - 1.0;
}

int markOf(double before, double after, chess::Colour mover)
{
    // The drop is taken from the mover's side: White going from 0.25 to -0.1 drops 0.35, a
    // blunder; for Black a rise in White's chances is the drop.
    const double drop = mover == chess::Colour::White ? before - after : after - before;
    if (drop >= 0.3)
        return kBlunder;
    if (drop >= 0.2)
        return kMistake;
    if (drop >= 0.1)
        return kInaccuracy;
    return 0;
}

std::optional<double> chancesAt(const chess::Game& game, int node, const std::optional<Score>& evaluation)
{
    if (evaluation)
        return winningChances(*evaluation);
    const chess::Position& position = game.nodes[std::size_t(node)].position;
    // Without an evaluation, a mated side to move has lost, so White to move gives -1 and Black to
    // move gives 1.
    if (position.isCheckmate())
        return position.sideToMove() == chess::Colour::White ? -1.0 : 1.0;
    if (position.isStalemate())
        return 0.0;
    return std::nullopt;
}

std::string evalComment(const Score& white)
{
    if (white.kind == Score::Kind::Mate)
        return "[%eval #" + std::to_string(white.value) + "]";
    char text[40];
    // The sign is written separately so that -5 centipawns become "-0.05"; 170 becomes "1.70".
    std::snprintf(text, sizeof text, "[%%eval %s%d.%02d]", white.value < 0 ? "-" : "", std::abs(white.value) / 100,
                  std::abs(white.value) % 100);
    return text;
}

std::optional<Score> readEvalComment(std::string_view comment)
{
    // "[%eval" and its value, which another writer may have broken onto the next line.
    std::size_t at = comment.find("[%eval");
    // Only an "[%eval" followed by whitespace, a line break included, is taken; other occurrences
    // are skipped.
    while (at != std::string_view::npos && (at + 6 >= comment.size() || !std::isspace((unsigned char)comment[at + 6])))
        at = comment.find("[%eval", at + 1);
    if (at == std::string_view::npos)
        return std::nullopt;
    std::string_view value = comment.substr(at + 6);
    // The value ends at the first ',' or ']', so other fields after it are ignored.
    value = value.substr(0, value.find_first_of(",]"));
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!value.empty() && blank(value.front()))
        value.remove_prefix(1);
    while (!value.empty() && blank(value.back()))
        value.remove_suffix(1);
    Score score;
    if (!value.empty() && value.front() == '#') {
        score.kind = Score::Kind::Mate;
        value.remove_prefix(1);
        const auto [end, failed] = std::from_chars(value.data(), value.data() + value.size(), score.value);
        // The mate count must fill the whole value, or nothing is returned.
        return failed == std::errc() && end == value.data() + value.size() ? std::optional<Score>(score) : std::nullopt;
    }
    // Pawns with up to two decimals: "0.17", "-1.5", "+3".
    char* end = nullptr;
    const std::string text(value);
    const double pawns = std::strtod(text.c_str(), &end);
    // The whole text must parse as a finite number of at most 1e6 pawns, which keeps the centipawn
    // conversion within int range.
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(pawns) || std::abs(pawns) > 1e6)
        return std::nullopt;
    score.value = int(std::lround(pawns * 100));
    return score;
}

Evaluations evaluationsOf(const chess::Game& game)
{
    const std::vector<int> line = game.mainLine();
    Evaluations evaluations(line.size());
    bool any = false;
    for (std::size_t i = 1; i < line.size(); ++i)
        any |= bool(evaluations[i] = readEvalComment(game.nodes[std::size_t(line[i])].commentAfter));
    // Slot 0, the start position, is never filled, since comments are read after moves; an empty
    // result tells callers that no comment had an evaluation.
    return any ? evaluations : Evaluations{};
}

std::vector<int> marksOf(const chess::Game& game, const Evaluations& evaluations)
{
    const std::vector<int> line = game.mainLine();
    std::vector<int> marks(line.size());
    // The loop stops at the shorter of the two, so an empty Evaluations leaves every mark 0.
    for (std::size_t i = 1; i < line.size() && i < evaluations.size(); ++i) {
        const auto before = chancesAt(game, line[i - 1], evaluations[i - 1]);
        const auto after = chancesAt(game, line[i], evaluations[i]);
        if (before && after)
            marks[i] = markOf(*before, *after, game.nodes[std::size_t(line[i - 1])].position.sideToMove());
    }
    return marks;
}

std::vector<int> annotate(chess::Game& game, const Evaluations& evaluations)
{
    const std::vector<int> marks = marksOf(game, evaluations);
    const std::vector<int> line = game.mainLine();
    static const std::regex oldEval(R"(\s*\[%eval [^\]]*\]\s*)");
    for (std::size_t i = 1; i < line.size() && i < evaluations.size(); ++i) {
        chess::GameNode& node = game.nodes[std::size_t(line[i])];
        if (evaluations[i]) {
            // Every older "[%eval ...]" with its surrounding whitespace becomes one space.
            // Example: "[%eval 0.3] good move" with a new 0.17 becomes "[%eval 0.17] good move".
            const std::string rest = std::regex_replace(node.commentAfter, oldEval, " ");
            const std::size_t start = rest.find_first_not_of(' ');
            node.commentAfter =
                evalComment(*evaluations[i]) + (start == std::string::npos ? std::string() : " " + rest.substr(start));
            while (!node.commentAfter.empty() && node.commentAfter.back() == ' ')
                node.commentAfter.pop_back();
        }
        // The new mark goes first among the NAGs, and only when the move has no mark of its own.
        if (marks[i] && std::none_of(node.nags.begin(), node.nags.end(), isMark))
            node.nags.insert(node.nags.begin(), marks[i]);
    }
    return marks;
}

}  // namespace engine
