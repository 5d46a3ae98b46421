/*
 * Runs a chess engine as a child process and exchanges text lines with it over one end of a Unix
 * socket pair, which serves as both its standard input and standard output; its standard error
 * goes to /dev/null. start must succeed before send or readLine do anything. readLine keeps
 * unfinished output in buffer_ between calls. stop closes the socket, waits for the engine to exit
 * within a grace period, and kills it after that; start and the destructor both call it, so at
 * most one engine runs per object.
 */
#include "lib/engine/EngineProcess.h"

#include "lib/engine/EngineProgram.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace engine {

EngineProcess::~EngineProcess()
{
    stop(200);
}

bool EngineProcess::start(const std::string& name, std::string& error)
{
    // A running engine is ended without grace before a new one starts.
    stop(0);
    const std::string program = findEngineProgram(name);
    // An empty fault text means the program can be started.
    if (error = engineProgramFault(program); !error.empty())
        return false;
    // A socket rather than pipes: a write to an engine that ended fails with
    // EPIPE (MSG_NOSIGNAL) instead of killing this process with SIGPIPE.
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        error = std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Its own process group, so that a Ctrl-C at a terminal reaches this program, which ends the engine.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = -1;
    const int failed = ::posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(ends[1]);
    if (failed) {
        ::close(ends[0]);
        error = std::strerror(failed);
        return false;
    }
    pid_ = pid;
    fd_ = ends[0];
    // Output left over from an earlier engine must not be read as this one's.
    buffer_.clear();
    return true;
}

bool EngineProcess::send(const std::string& line)
{
    if (fd_ < 0)
        return false;
    const std::string text = line + '\n';
    std::size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = ::send(fd_, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        // A send of zero bytes is treated as a failure as well, which keeps the loop from
        // spinning.
        if (n <= 0)
            return false;
        sent += std::size_t(n);
    }
    return true;
}

bool EngineProcess::takeLine(std::string& line)
{
    const std::size_t end = buffer_.find('\n');
    if (end == std::string::npos)
        return false;
    line.assign(buffer_, 0, end);
    // A carriage return before the newline is removed, so engines writing CRLF give the same
    // lines.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    buffer_.erase(0, end + 1);
    return true;
}

EngineProcess::Read EngineProcess::readLine(std::string& line, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!takeLine(line)) {
        if (fd_ < 0)
            return Read::Ended;
        // A negative timeout waits without limit; zero only checks what is ready now.
        int wait = -1;
        if (timeoutMs >= 0) {
            // The deadline spans every block read, so several partial reads together wait no
            // longer than timeoutMs.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                return Read::Timeout;
            wait = int(left);
        }
        pollfd ready{fd_, POLLIN, 0};
        const int polled = ::poll(&ready, 1, wait);
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled == 0)
            return Read::Timeout;
        char block[8192];
        const ssize_t n = ::recv(fd_, block, sizeof block, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Its last words, even without a line end.
            ::close(fd_);
            fd_ = -1;
            if (!buffer_.empty()) {
                line.swap(buffer_);
                buffer_.clear();
                return Read::Line;
            }
            return Read::Ended;
        }
        buffer_.append(block, std::size_t(n));
        // Text longer than kLongestLine without a newline stops the read; the buffer is kept.
        if (buffer_.size() > kLongestLine && buffer_.find('\n') == std::string::npos)
            return Read::TooLong;
    }
    return Read::Line;
}

bool EngineProcess::lineReady(std::string& line)
{
    // Timeout, end of output and an overlong line all count as no line.
    return readLine(line, 0) == Read::Line;
}

std::string EngineProcess::stop(int graceMs)
{
    if (fd_ >= 0) {
        ::close(fd_);  // an engine reading its input sees the end and exits
        fd_ = -1;
    }
    if (pid_ <= 0)
        return {};
    int status = 0;
    pid_t ended = 0;
    // Polls every 5 ms: a grace of 200 ms allows about 40 waits, and a grace of 0 allows a single
    // check before the kill.
    for (int waited = 0; (ended = ::waitpid(pid_, &status, WNOHANG)) == 0 && waited < graceMs; waited += 5)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (ended == 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        status = 0;  // killed here: not a crash of its own
    }
    pid_ = -1;
    // A death by SIGPIPE is not reported as a crash.
    if (WIFSIGNALED(status) && WTERMSIG(status) != SIGPIPE)
        return "killed by signal " + std::to_string(WTERMSIG(status));
    return {};
}

}  // namespace engine
