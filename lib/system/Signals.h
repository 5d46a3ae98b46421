#pragma once
// Ctrl-C and SIGTERM end a command-line tool's run cleanly: their handlers set
// a flag the tool looks at, and a read or an open that waits on a pipe then
// returns at once (failing with EINTR) instead of waiting on.

#include <atomic>

namespace sys {

// Installs the handlers; the flag they set.
std::atomic<bool>& catchInterrupts();

// The exit status a shell gives a program that the signal caught ends: 130
// for Ctrl-C, 143 for SIGTERM.
int interruptedStatus();

}  // namespace sys
