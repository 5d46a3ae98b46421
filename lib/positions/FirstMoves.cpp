#include "lib/positions/FirstMoves.h"

#include "lib/chess/San.h"

#include <algorithm>

namespace positions {

namespace {

// The lines that are no move, beside the moves' 16-bit codes.
constexpr std::uint32_t kEndLine = 1u << 16;
constexpr std::uint32_t kFaultLine = kEndLine + 1;

// A move in 15 bits: its squares and the piece a pawn becomes.
std::uint16_t codeOf(const chess::Move& move)
{
    return std::uint16_t(move.from | move.to << 6 | int(move.promotion) << 12);
}

chess::Move moveOf(std::uint16_t code)
{
    return {code & 63, code >> 6 & 63, chess::PieceKind(code >> 12)};
}

const chess::Position& usualStart()
{
    static const chess::Position start = chess::Position::starting();
    return start;
}

}  // namespace

void FirstMoves::add(std::string_view gameText)
{
    Game game;
    const GameFacts facts = factsOf(gameText);
    // An Elo is at most 3999 and a year at most 9999: both fit.
    game.whiteElo = std::uint16_t(facts.whiteElo.value_or(0));
    game.blackElo = std::uint16_t(facts.blackElo.value_or(0));
    game.year = std::uint16_t(facts.year.value_or(0));
    game.result = std::uint8_t(facts.result);
    game.ownStart = 0;
    int ply = -1;
    const chess::Game& read = reader_.read(gameText, [&](const chess::Position&) {
        return ++ply <= kPlies;  // the move after the last kept is read too: whether the line goes on
    });
    if (ply < 0) {
        game.after = After::NoPosition;
    } else {
        const chess::Position& start = read.start();
        if (start.isChess960() || start != usualStart()) {
            game.ownStart = 1;
            ownStartGames_.push_back(std::uint32_t(games_.size()));
            ownStarts_.push_back(start);
        }
        int node = 0;
        for (int kept = 0; kept < kPlies && !read.nodes[std::size_t(node)].children.empty(); ++kept) {
            node = read.nodes[std::size_t(node)].children.front();
            moves_.push_back(codeOf(read.nodes[std::size_t(node)].move));
        }
        // Read to its end, the text has shown any fault it has, as a finder reading it would see.
        game.after = ply > kPlies ? After::More : read.error ? After::Fault : After::End;
    }
    game.movesEnd = std::uint32_t(moves_.size());
    games_.push_back(game);
}

void FirstMoves::shrink()
{
    moves_.shrink_to_fit();
    games_.shrink_to_fit();
    ownStartGames_.shrink_to_fit();
    ownStarts_.shrink_to_fit();
}

std::size_t FirstMoves::memory() const
{
    return moves_.capacity() * sizeof(moves_[0]) + games_.capacity() * sizeof(games_[0]) +
           ownStartGames_.capacity() * sizeof(ownStartGames_[0]) + ownStarts_.capacity() * sizeof(ownStarts_[0]);
}

FirstMovesTree::FirstMovesTree(const FirstMoves& kept, const chess::Position& position)
    : kept_(kept), target_(position), toMove_(position.sideToMove()), fromUsualStart_(target_.judge(usualStart()))
{
}

FirstMovesTree::Line& FirstMovesTree::lineOf(std::uint32_t move)
{
    for (Line& line : lines_)
        if (line.move == move)
            return line;
    return lines_.emplace_back(Line{move, {}});
}

const FirstMovesTree::FirstMove& FirstMovesTree::firstMove(std::uint16_t move)
{
    for (const FirstMove& known : firstMoves_)
        if (known.move == move)
            return known;
    const chess::Position after = usualStart().after(moveOf(move));
    return firstMoves_.emplace_back(FirstMove{move, target_.judge(after), after});
}

std::uint64_t FirstMovesTree::count(std::size_t from, std::size_t to, OpeningTree& tree,
                                    std::vector<std::size_t>& toRead)
{
    using After = FirstMoves::After;
    using Verdict = PositionTarget::Verdict;
    lines_.clear();
    std::uint64_t reached = 0;
    chess::Position position;
    auto ownStart = std::lower_bound(kept_.ownStartGames_.begin(), kept_.ownStartGames_.end(), from);
    for (std::size_t i = from; i < to; ++i) {
        const FirstMoves::Game& game = kept_.games_[i];
        if (game.after == After::NoPosition)
            continue;
        const chess::Position* start = &usualStart();
        Verdict verdict = fromUsualStart_;
        if (game.ownStart) {
            start = &kept_.ownStarts_[std::size_t(ownStart++ - kept_.ownStartGames_.begin())];
            verdict = target_.judge(*start);
        }
        if (verdict == Verdict::Gone)
            continue;
        const std::size_t first = i > 0 ? kept_.games_[i - 1].movesEnd : 0;
        const std::uint16_t* const moves = kept_.moves_.data() + first;
        const std::size_t played = game.movesEnd - first;
        // The first visit, as a finder reading the text finds it: the game
        // goes until it can no longer come to the position, or arrives.
        std::size_t ply = 0;
        const chess::Position* at = start;
        if (verdict == Verdict::NotYet) {
            if (!game.ownStart && played > 0) {
                const FirstMove& known = firstMove(moves[ply++]);
                if ((verdict = known.verdict) == Verdict::Gone)
                    continue;
                position = known.after;
            } else {
                position = *start;
            }
            while (ply < played && verdict == Verdict::NotYet) {
                position.play(moveOf(moves[ply++]));
                verdict = target_.judge(position);
            }
            if (verdict == Verdict::Gone || (verdict == Verdict::NotYet && game.after != After::More))
                continue;
            if (verdict == Verdict::NotYet) {  // it may still come, after the kept moves
                toRead.push_back(i);
                continue;
            }
            at = &position;
        }
        std::uint32_t next;
        if (ply < played) {
            next = moves[ply];
        } else if (game.after == After::More) {  // arrives with its last kept move: the next is in the text
            toRead.push_back(i);
            continue;
        } else {
            next = game.after == After::Fault ? kFaultLine : kEndLine;
        }
        ++reached;
        Line& line = lineOf(next);
        if (next < kEndLine && line.counted.move.empty()) {
            // The move's SAN, written once from the position the game stands in.
            auto named = std::find_if(names_.begin(), names_.end(), [&](const Name& name) { return name.move == next; });
            if (named == names_.end())
                named = names_.insert(names_.end(), Name{next, chess::toSan(*at, moveOf(std::uint16_t(next)))});
            line.counted.move = named->san;
        }
        GameFacts facts;
        facts.result = pgn_text::GameResult(game.result);
        if (game.whiteElo)
            facts.whiteElo = game.whiteElo;
        if (game.blackElo)
            facts.blackElo = game.blackElo;
        if (game.year)
            facts.year = game.year;
        line.counted.count(facts, toMove_);
    }
    for (Line& line : lines_) {
        if (line.move >= kEndLine)
            line.counted.move = lineName(PositionHit{true, 0, {}, line.move == kFaultLine});
        tree.add(line.counted);
    }
    return reached;
}

}  // namespace positions
