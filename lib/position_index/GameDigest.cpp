#include "lib/position_index/GameDigest.h"

#include "lib/position_index/Frontier.h"
#include "lib/position_index/PositionRows.h"

#include <algorithm>

namespace position_index {

namespace {

// A game is read past the depth until no more than this many pawns of both
// sides are at home: a position with more is then never reached by a game
// the index stopped reading (Frontier.h).
constexpr int kFewPawnsAtHome = 8;

}  // namespace

GameDigester::GameDigester(int depth, const positions::OpeningNames& names) : depth_(depth), names_(names)
{
    for (const chess::Position& named : names.positions())
        late_.push_back({frontierSignature(named), __builtin_popcountll(frontierSignature(named)),
                         positions::PositionTarget(named)});
    std::stable_sort(late_.begin(), late_.end(),
                     [](const LateName& a, const LateName& b) { return a.homeCount < b.homeCount; });
}

void GameDigester::read(std::string_view gameText, GameDigest& digest)
{
    digest.visits.clear();
    digest.visits.reserve(std::size_t(depth_) + 8);
    digest.frontier.reset();
    digest.opening = nullptr;
    // Visits hold the ply they were made at until the moves are known.
    std::vector<int>& plies = plies_;
    plies.clear();
    keys_.restart();
    reachable_.clear();
    const int lastNamed = names_.lastPlyLooked();
    // The last ply kept: the depth, or later while many pawns are still at
    // home, so that a game the index stops reading can only reach positions
    // with few pawns at home.
    int last = -1;
    int ply = -1;
    std::uint64_t seenBits = 0;
    const chess::Game& game = reader_.read(gameText, [&](const chess::Position& position) {
        ++ply;
        const std::uint64_t key = keys_.next(position);
        if (last < 0) {
            // A mask of the keys' low bits tells most new positions without a look at the others.
            const std::uint64_t bit = std::uint64_t(1) << (key & 63);
            const bool seen = (seenBits & bit) && std::any_of(digest.visits.begin(), digest.visits.end(),
                                                              [key](const Visit& visit) { return visit.key == key; });
            seenBits |= bit;
            if (!seen) {
                digest.visits.push_back({key, kEndRow, position.sideToMove() == chess::Colour::White});
                plies.push_back(ply);
            }
            if (ply >= depth_ && __builtin_popcountll(frontierSignature(position)) <= kFewPawnsAtHome)
                last = ply;
        } else if (ply == last + 1) {
            const std::uint64_t home = frontierSignature(position);
            digest.frontier = frontierKey(position);
            // The named positions it can still come to: their pawns at home are among its own.
            const int homeCount = __builtin_popcountll(home);
            for (const LateName& named : late_) {
                if (named.homeCount > homeCount)
                    break;
                if ((named.home & ~home) == 0 && named.target.isReachableFrom(position))
                    reachable_.push_back(&named.target);
            }
        } else {
            reachable_.erase(std::remove_if(reachable_.begin(), reachable_.end(),
                                            [&](const positions::PositionTarget* named) {
                                                return !named->isReachableFrom(position);
                                            }),
                             reachable_.end());
        }
        // As the classifier: every position up to its last ply may name the
        // game; past the plies kept, only while a named one can still come.
        if (ply <= lastNamed)
            if (const positions::OpeningName* name = names_.ofKey(key))
                digest.opening = name;
        return last < 0 || ply <= last || (ply < lastNamed && !reachable_.empty());
    });
    const std::vector<int> line = game.mainLine();
    for (std::size_t i = 0; i < digest.visits.size(); ++i) {
        const std::size_t at = std::size_t(plies[i]);
        if (at + 1 < line.size()) {
            const chess::GameNode& next = game.nodes[std::size_t(line[at + 1])];
            const chess::Position& from = game.nodes[std::size_t(line[at])].position;
            digest.visits[i].row = rowOfMove(next.move, from.isChess960() && from.isCastling(next.move));
        } else {
            digest.visits[i].row = game.error ? kUnreadableRow : kEndRow;
        }
    }
}

}  // namespace position_index
