#pragma once
// scanFile with its two sizes chosen, so that tests can put block ends and
// long lines anywhere in small files.

#include "lib/pgn_scan/PgnScan.h"

#include <cstddef>

namespace pgn_scan {

// `readBytes` per read; lines longer than `maxLine` are move text.
ScanResult scanFileWithLimits(const std::string& path, const Query& query,
                              const std::function<void(const GameRecord&)>& onMatch, const ScanOptions& options,
                              std::size_t readBytes, std::size_t maxLine);

}  // namespace pgn_scan
