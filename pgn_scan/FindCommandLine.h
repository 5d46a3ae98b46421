#pragma once
// The options of tarnel-find.

#include "pgn_scan/Query.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pgnscan {

struct FindCommandLine {
    enum class Output { Lines, Count, Pgn, Json };
    Query query;
    Output output = Output::Lines;
    std::uint64_t limit = 0;  // games in all, 0 for no limit
    std::string outputPath;   // -o; empty for standard output
    std::vector<std::string> files;
    bool help = false;
    std::string error;  // set when the arguments make no sense
};

// `args` without the program name.
FindCommandLine parseFindCommandLine(const std::vector<std::string>& args);

extern const char* const kFindUsage;

}  // namespace pgnscan
