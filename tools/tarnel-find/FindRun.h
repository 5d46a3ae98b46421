#pragma once
// tarnel-find's work once its options are read: each file scanned, the games
// found written, the exit status (0 found, 1 none, 2 an error) returned.

#include "tools/tarnel-find/FindCommandLine.h"

#include <atomic>
#include <cstdio>

namespace pgn_scan {

// Messages go to `messages`; a progress bar is drawn there when `progressBar`.
// `interrupted`, set from a signal handler, ends the run within milliseconds:
// nothing of an -o file is left, and the status is 130.
int runFind(const FindCommandLine& line, std::FILE* messages, bool progressBar,
            std::atomic<bool>* interrupted = nullptr);

}  // namespace pgn_scan
