#pragma once

#include "lib/search_library/tests/SearchQuery.h"

#include <cstdint>
#include <string_view>

// A deliberately plain model of one Najdi_ call over a database held in
// memory: chunks of 1,000,000 bytes, substring search for the game marker,
// trial of every window position. The library must give the same answers.
Found referenceNajdi(std::string_view database, std::int32_t start, const Query& query);
