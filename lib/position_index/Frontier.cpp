#include "lib/position_index/Frontier.h"

#include <algorithm>
#include <cstdlib>

namespace position_index {

namespace {

using chess::Colour;
using chess::PieceKind;

// Each side's pawns by steps from its home rank: White's second rank is
// step 0; Black's seventh.
int stepsOf(chess::Square square, int side)
{
    const int rank = chess::rankOf(square);
    return side == 0 ? rank - 1 : 6 - rank;
}

int menOf(const chess::Position& position, Colour colour)
{
    int men = 0;
    for (int kind = int(PieceKind::Pawn); kind <= int(PieceKind::King); ++kind)
        men += __builtin_popcountll(position.squaresOf(PieceKind(kind), colour));
    return men;
}

constexpr int kWhiteFiles = 32, kBlackFiles = 16, kWhiteMen = 5;

}  // namespace

std::uint64_t frontierSignature(const chess::Position& position)
{
    const std::uint64_t white = position.squaresOf(PieceKind::Pawn, Colour::White) >> 8 & 0xff;
    const std::uint64_t black = position.squaresOf(PieceKind::Pawn, Colour::Black) >> 48 & 0xff;
    return white | black << 8;
}

std::uint64_t frontierKey(const chess::Position& position)
{
    std::uint64_t key = frontierSignature(position) << 48;
    for (int side = 0; side < 2; ++side) {
        // The most backward pawn of each file: a step of 1, 2, or more, none, or at home (left at 0).
        int backward[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        for (std::uint64_t pawns = position.squaresOf(PieceKind::Pawn, Colour(side)); pawns; pawns &= pawns - 1) {
            const chess::Square square = __builtin_ctzll(pawns);
            const int file = chess::fileOf(square), steps = stepsOf(square, side);
            backward[file] = backward[file] ? std::min(backward[file], steps) : steps;
        }
        for (int file = 0; file < 8; ++file)
            if (backward[file] > 0)
                key |= std::uint64_t(std::min(backward[file], 3)) << ((side == 0 ? kWhiteFiles : kBlackFiles) + 2 * file);
    }
    key |= std::uint64_t(menOf(position, Colour::White)) << kWhiteMen | std::uint64_t(menOf(position, Colour::Black));
    return key;
}

std::vector<std::uint64_t> signaturesThatMayReach(const chess::Position& target)
{
    const std::uint64_t home = frontierSignature(target);
    // Every superset of the target's pawns at home: the other bits run through all their values.
    const std::uint64_t free = ~home & 0xffff;
    std::vector<std::uint64_t> signatures;
    std::uint64_t extra = 0;
    do {
        signatures.push_back(home | extra);
        extra = (extra - free) & free;
    } while (extra != 0);
    return signatures;
}

FrontierTest::FrontierTest(const chess::Position& target) : signature_(frontierSignature(target))
{
    for (int side = 0; side < 2; ++side) {
        men_[side] = menOf(target, Colour(side));
        for (std::uint64_t pawns = target.squaresOf(PieceKind::Pawn, Colour(side)); pawns; pawns &= pawns - 1) {
            const chess::Square square = __builtin_ctzll(pawns);
            if (stepsOf(square, side) > 0)
                pawns_[side].emplace_back(chess::fileOf(square), stepsOf(square, side));
        }
    }
}

bool FrontierTest::mayReach(std::uint64_t key) const
{
    if ((signatureOfKey(key) & signature_) != signature_)
        return false;
    const int men[2] = {int(key >> kWhiteMen & 31), int(key & 31)};
    if (men[0] < men_[0] || men[1] < men_[1])
        return false;
    for (int side = 0; side < 2; ++side) {
        // The game's most backward pawn of each file, in steps; -1 for none.
        int backward[8];
        const std::uint64_t home = signatureOfKey(key) >> (8 * side) & 0xff;
        for (int file = 0; file < 8; ++file) {
            const int category = int(key >> ((side == 0 ? kWhiteFiles : kBlackFiles) + 2 * file) & 3);
            backward[file] = home >> file & 1 ? 0 : category > 0 ? category : -1;
        }
        // Each pawn comes from one at most its steps behind and as many files aside, each file a man taken.
        int taken = 0;
        for (const auto& [file, steps] : pawns_[side]) {
            int fewest = 8;
            for (int from = 0; from < 8; ++from)
                if (backward[from] >= 0 && backward[from] <= steps &&
                    std::abs(from - file) <= steps - backward[from])
                    fewest = std::min(fewest, std::abs(from - file));
            if (fewest == 8)
                return false;
            taken += fewest;
        }
        const int other = 1 - side;
        if (taken > men[other] - men_[other])
            return false;
    }
    return true;
}

}  // namespace position_index
