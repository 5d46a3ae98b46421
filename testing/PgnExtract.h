#pragma once
// pgn-extract as an independent judge of the rules: each game's main line in
// long algebraic notation, its final FEN, and the games it finds faulty.

#include "testing/ExternalPrograms.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testkit {

struct ExtractedGame {
    std::vector<std::string> moves;  // "e2e4", "e7e8Q", "--"
    std::string finalFen;            // empty for a game without moves
};

struct ExtractFault {
    int line = 0;  // line of the file the fault is reported on
    std::string message;
};

struct ExtractRun {
    std::vector<ExtractedGame> games;  // every game, faulty ones as far as pgn-extract read them
    std::vector<ExtractFault> faults;  // warnings left out
};

// Runs it once over a whole file.
ExtractRun runPgnExtract(const std::string& program, const std::string& file);

// The Polyglot key after each main-line move of every game (--hashcomments),
// faulty games as far as pgn-extract read them.
std::vector<std::vector<std::uint64_t>> pgnExtractKeys(const std::string& program, const std::string& file);

}  // namespace testkit
