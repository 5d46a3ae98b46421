#pragma once
// Ctrl-C and SIGTERM end a command-line tool's run cleanly: they set a flag
// the tool looks at, and, without SA_RESTART, a read or open that waits on a
// pipe returns at once.

#include <atomic>

namespace pgn_text {

// Installs the handlers; the flag they set.
std::atomic<bool>& catchInterrupts();

}  // namespace pgn_text
