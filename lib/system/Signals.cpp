#include "lib/system/Signals.h"

#include <signal.h>

namespace sys {

namespace {

std::atomic<bool> interrupted{false};  // lock-free: safe to set in a handler
volatile sig_atomic_t caught = SIGINT;

void onInterrupt(int signal)
{
    caught = signal;
    interrupted = true;
}

}  // namespace

std::atomic<bool>& catchInterrupts()
{
    struct sigaction action {};
    action.sa_handler = onInterrupt;  // without SA_RESTART: a waiting read returns
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    return interrupted;
}

int interruptedStatus()
{
    return 128 + caught;
}

}  // namespace sys
