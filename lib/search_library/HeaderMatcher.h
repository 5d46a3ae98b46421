#pragma once

#include "lib/search_library/Criterion.h"

#include <cstddef>
#include <cstdint>

// What the header test of one game found.
struct HeaderTest {
    enum class Outcome { Match, NoMatch, TagMissing };
    Outcome outcome = Outcome::Match;
    std::int32_t missingCode = 0;  // -212 (Site) to -218 (ECO) for TagMissing
};

// Tests the header of the game whose kGameMarker stands at `gameStart` of
// chunk[0, dataLength): the tags Site to ECO must each begin within 60 bytes
// of where the previous step stopped, and each criterion that is on must be
// a prefix of its tag's value ('?' accepts any byte). Reads nothing at or past
// dataLength.
HeaderTest testHeader(const char* chunk, std::size_t dataLength, std::size_t gameStart, const Criteria& criteria);
