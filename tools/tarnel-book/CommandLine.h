#pragma once
// The options of tarnel-book.

#include "lib/book/BookBuilder.h"

#include <string>
#include <vector>

namespace book {

struct CommandLine {
    enum class Mode { Build, Check, Help };
    Mode mode = Mode::Build;
    BuildOptions build;
    std::string checkPath;
    bool quiet = false;  // no progress bar
    std::string error;   // set when the arguments make no sense
};

// `args` without the program name.
CommandLine parseCommandLine(const std::vector<std::string>& args);

extern const char* const kUsage;

}  // namespace book
