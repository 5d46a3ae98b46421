#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// A program run for the length of a test: started at construction, ended
// (SIGTERM, then reaped) at destruction.
class ChildProcess {
public:
    // quiet sends the program's output to /dev/null.
    explicit ChildProcess(const std::vector<std::string>& arguments, bool quiet = false);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

private:
    pid_t pid_ = -1;
};
