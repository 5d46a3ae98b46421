#pragma once
// Runs a built tool as a child, as a user's shell would, with a deadline: a
// tool that hangs fails the test instead of stopping the whole run.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace testkit {

struct ChildRun {
    int status = -1;  // exit status; -1 when it ended by a signal or was killed
    bool timedOut = false;
    std::string out, err;
};

struct ChildOptions {
    std::string input = "/dev/null";  // what the child reads as standard input
    std::chrono::milliseconds deadline{20000};
    // When set, this signal is sent after `signalAfter`; the deadline still holds.
    int signal = 0;
    // Long enough for the child to have started and to wait where the test wants it to.
    std::chrono::milliseconds signalAfter{1000};
    // When set, the signal is sent once this holds instead (the child is where the test wants it).
    std::function<bool()> signalWhen;
    // Called with the child's process id once it is started, for signalWhen to look at it.
    std::function<void(int pid)> started;
};

ChildRun runChild(const std::string& program, const std::vector<std::string>& args, const ChildOptions& options = {});

}  // namespace testkit
