#pragma once
// tarnel-find's work once its options are read: each file scanned, the games
// found written, the exit status (0 found, 1 none, 2 an error) returned.

#include "pgn_scan/FindCommandLine.h"

#include <cstdio>

namespace pgnscan {

// Messages go to `messages`; a progress bar is drawn there when `progressBar`.
int runFind(const FindCommandLine& line, std::FILE* messages, bool progressBar);

}  // namespace pgnscan
