/*
 * Runs a program in a forked child for as long as the object lives. The destructor sends SIGTERM
 * and polls for the child's exit for up to 5 s. If the child is still running after that, it sends
 * SIGKILL and waits for it, so no child is left running or unreaped.
 */
#include "qt/platform/tests/ChildProcess.h"

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, bool quiet)
{
    // The pointers refer to the strings in arguments, which stay alive until execvp has run;
    // execvp needs the array to end in a null pointer.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        if (quiet) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execvp(argv[0], argv.data());
        // This line is reached only when execvp fails, for example when the program does not
        // exist; _exit leaves the child without running the parent's exit handlers.
        _exit(127);
    }
}

ChildProcess::~ChildProcess()
{
    // A failed fork leaves -1, so there is no child to end.
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    // A child that ignores the request must not hang the tests.
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) != 0)
            return;
        // 50 polls, 100 ms apart, give the child 5 s to exit before it is killed.
        usleep(100 * 1000);
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}
