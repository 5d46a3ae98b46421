#pragma once
// tarnel-index: builds the position index of PGN files, or brings it up to date.

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

namespace position_index {

extern const char* const kIndexUsage;

// `args` without the program name. Reports go to `out`, errors and the
// progress bar (when `progressBar`) to `messages`. Returns the exit status:
// 0 every file indexed, 2 an error, 130 stopped by `interrupted`.
int runIndexCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* messages, bool progressBar,
                    std::atomic<bool>* interrupted);

}  // namespace position_index
