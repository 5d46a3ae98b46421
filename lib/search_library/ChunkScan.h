#pragma once

#include "lib/search_library/Criterion.h"

#include <cstddef>
#include <cstdint>

// Bytes requested by each read of the database.
constexpr std::size_t MAX_Retez = 1000000;

// The database, relative to the current directory.
constexpr char kDatabasePath[] = "../dataTarnel/book_x_xx.pgn";

// Najdi_'s scan: reads the database from `startOffset` in chunks of MAX_Retez
// bytes and returns the offset of the first game whose header meets the
// criteria, or a code of SearchCode. `nextOffset` (may be null) is written
// only for a match and for NajdiNoMatch.
std::int32_t scanDatabase(std::int32_t startOffset, std::int32_t* nextOffset, const Criteria& criteria);
