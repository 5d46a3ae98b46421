/*
 * Runs a program as a child with its standard output and error redirected to files in a temporary
 * folder. It polls every 10 ms until the child exits, sends the optional signal once, kills the
 * child at the deadline, and returns the exit status and both outputs.
 */
#include "testing/ChildRun.h"

#include "testing/TempFolder.h"

#include <csignal>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testkit {

ChildRun runChild(const std::string& program, const std::vector<std::string>& args, const ChildOptions& options)
{
    TempFolder folder;
    const std::string outPath = (folder.path() / "out").string(), errPath = (folder.path() / "err").string();
    // execv needs a null-terminated array of char pointers into strings that stay alive until the
    // exec.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0) {
        // Opening the input may itself wait (a FIFO); the deadline covers that too.
        const int in = ::open(options.input.c_str(), O_RDONLY);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The child exits with 127 when a stream cannot be opened or exec fails, so the parent
        // sees status 127.
        if (in < 0 || out < 0 || err < 0)
            ::_exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }

    if (options.started)
        options.started(pid);
    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    // With no signal requested it counts as already sent, so none is ever sent.
    bool signalled = options.signal == 0;
    int raw = 0;
    for (;;) {
        if (::waitpid(pid, &raw, WNOHANG) == pid)
            break;
        const auto elapsed = std::chrono::steady_clock::now() - start;
        // When signalWhen is set it replaces the time test.
        if (!signalled && (options.signalWhen ? options.signalWhen() : elapsed >= options.signalAfter)) {
            ::kill(pid, options.signal);
            signalled = true;
        }
        // After SIGKILL the blocking wait reaps the child, and the status becomes -1.
        if (elapsed >= options.deadline) {
            run.timedOut = true;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &raw, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // -1 when it timed out or did not exit normally, as when a signal ended it.
    run.status = !run.timedOut && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // Read after the child has ended, so everything it wrote is there.
    run.out = readWholeFile(outPath);
    run.err = readWholeFile(errPath);
    return run;
}

}  // namespace testkit
