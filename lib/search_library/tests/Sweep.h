#pragma once

#include "lib/search_library/tests/ReferenceScan.h"
#include "lib/search_library/tests/SearchQuery.h"

#include <string_view>
#include <vector>

// Every answer of a caller that resumes at NextOffset, from offset 0 until
// a call does not give a game to resume at.
template <typename Call>
std::vector<Found> sweepWith(Call call)
{
    std::vector<Found> answers;
    std::int32_t start = 0;
    for (;;) {
        const Found found = call(start);
        answers.push_back(found);
        if (found.result < 0 || found.next <= 0)
            return answers;
        start = found.next;
    }
}

inline std::vector<Found> sweep(const Query& query)
{
    return sweepWith([&](std::int32_t start) { return callNajdi(start, query); });
}

inline std::vector<Found> referenceSweep(std::string_view database, const Query& query)
{
    return sweepWith([&](std::int32_t start) { return referenceNajdi(database, start, query); });
}

// Offsets of every game marker in the database.
inline std::vector<std::int32_t> markerOffsets(std::string_view database)
{
    std::vector<std::int32_t> offsets;
    for (std::size_t at = database.find("[Event \""); at != std::string_view::npos;
         at = database.find("[Event \"", at + 1))
        offsets.push_back(static_cast<std::int32_t>(at));
    return offsets;
}

inline std::vector<std::int32_t> resultsOf(const std::vector<Found>& answers)
{
    std::vector<std::int32_t> results;
    for (const Found& f : answers)
        results.push_back(f.result);
    return results;
}
