#pragma once
// The games of a plain PGN file from an offset on, reported as the scan of
// the whole file reports them: for a file that grew, only its new end is read.

#include "lib/pgn_scan/PgnScan.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace position_index {

// `from` must be where a game's first tag line (or a blank line before it) starts.
pgn_scan::ScanResult scanFrom(const std::string& path, std::uint64_t from, pgn_text::Encoding encoding,
                              const std::function<void(const pgn_scan::GameRecord&)>& onGame,
                              const pgn_scan::ScanOptions& options);

// Whether the text at `from` goes on with a new game: blank lines, then a
// tag line of Event, which starts a game whatever the game before it left open.
bool newGameStartsAt(const std::string& path, std::uint64_t from);

}  // namespace position_index
