#pragma once
// Which games reached a position with one move: ascending game numbers kept
// as the gaps between them (the first from 0), a byte each for the common
// positions. Lists of the same row from consecutive stretches of a file are
// joined by re-writing the first gap of the later one.

#include "lib/position_index/Varint.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace position_index {

struct PostingList {
    std::string gaps;
    std::uint64_t count = 0;
    std::uint64_t last = 0;  // the last game number, when count > 0

    void add(std::uint64_t game)  // above the last
    {
        putVarint(gaps, count ? game - last : game);
        last = game;
        ++count;
    }

    // Adds another list's games: joined end to end when they all come
    // later (the usual case, runs of consecutive stretches), else merged.
    void add(const PostingList& other);
};

// Calls `visit` with each game number of a list's gaps, in order.
template <typename Visit>
void forEachPosting(std::string_view gaps, Visit&& visit)
{
    std::uint64_t game = 0;
    while (!gaps.empty()) {
        game += takeVarint(gaps);
        visit(game);
    }
}

inline std::vector<std::uint64_t> postingsOf(std::string_view gaps)
{
    std::vector<std::uint64_t> games;
    forEachPosting(gaps, [&](std::uint64_t game) { games.push_back(game); });
    return games;
}

inline void PostingList::add(const PostingList& other)
{
    if (other.count == 0)
        return;
    std::string_view rest = other.gaps;
    const std::uint64_t first = takeVarint(rest);
    if (count == 0 || first > last) {
        putVarint(gaps, count ? first - last : first);
        gaps.append(rest);
        count += other.count;
        last = other.last;
        return;
    }
    const std::vector<std::uint64_t> mine = postingsOf(gaps), theirs = postingsOf(other.gaps);
    std::vector<std::uint64_t> both(mine.size() + theirs.size());
    std::merge(mine.begin(), mine.end(), theirs.begin(), theirs.end(), both.begin());
    *this = PostingList();
    for (const std::uint64_t game : both)
        PostingList::add(game);
}

}  // namespace position_index
