#pragma once
// How tarnel-find prints a game found.

#include "lib/pgn_scan/GameRecord.h"
#include "lib/pgn_text/JsonString.h"

#include <string>
#include <string_view>

namespace pgn_scan {

// offset, date, White, Black, result, event, separated by tabs (tabs and line
// ends inside values become blanks, other control characters \xHH), after
// `file` and a tab when it is not empty; ends with a line end.
std::string recordLine(const GameRecord& record, std::string_view file);

// One JSON object on one line: file, offset, length and the ten values; of a
// compressed file, its compression after the file ("compressed":"zstd"), the
// offsets then counting in its decompressed text.
std::string recordJson(const GameRecord& record, std::string_view file, std::string_view compression = {});

using pgn_text::jsonString;

}  // namespace pgn_scan
