#pragma once
// The options of tarnel-find.

#include "lib/pgn_scan/Query.h"
#include "lib/pgn_text/Encoding.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pgn_scan {

struct FindCommandLine {
    enum class Output { Lines, Count, Pgn, Json };
    Query query;
    Output output = Output::Lines;
    std::uint64_t limit = 0;                    // games in all, 0 for no limit
    std::optional<pgn_text::Encoding> encoding;  // the files' encoding, instead of the guess
    std::string outputPath;                     // -o; empty for standard output
    std::vector<std::string> files;
    // Games whose main line passes through a position: given as FEN, or as
    // moves from the start; nothing for no such condition.
    std::optional<std::string> positionFen;
    std::optional<std::string> positionMoves;
    // Games whose opening name (by the positions they pass through) holds this text.
    std::optional<std::string> opening;
    // The moves played from that position (the start when none is given) instead of the games.
    bool tree = false;
    // The players of the games found, one line each, instead of the games.
    bool players = false;
    // Of games that repeat one another (same players, result and moves), the first only.
    bool unique = false;
    // Read every game's moves even where the file's position index could answer.
    bool noIndex = false;
    bool help = false;
    std::string error;  // set when the arguments make no sense
};

// `args` without the program name.
FindCommandLine parseFindCommandLine(const std::vector<std::string>& args);

extern const char* const kFindUsage;

}  // namespace pgn_scan
