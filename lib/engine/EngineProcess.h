#pragma once
// An engine program run as a child process, spoken to by lines: written to its
// standard input, read from its standard output with a time limit. A line is
// capped, so an engine that writes without line ends cannot fill the memory.
// The child is ended with the object, never left behind.

#include <cstddef>
#include <string>

#include <sys/types.h>

namespace engine {

class EngineProcess {
public:
    EngineProcess() = default;
    ~EngineProcess();
    EngineProcess(const EngineProcess&) = delete;
    EngineProcess& operator=(const EngineProcess&) = delete;

    // Starts the program; false with `error` ("No such file or directory") when it cannot run.
    bool start(const std::string& program, std::string& error);
    bool running() const { return pid_ > 0; }

    // False when the engine no longer reads (it ended).
    bool send(const std::string& line);

    // Far above any line of the protocol (an info line with a long pv has a few KB).
    static constexpr std::size_t kLongestLine = 64 << 10;

    // TooLong: kLongestLine bytes came without a line end; nothing more is read.
    enum class Read { Line, Timeout, Ended, TooLong };
    // The next line without its end, waiting at most `timeoutMs` (-1: no limit).
    Read readLine(std::string& line, int timeoutMs);
    // Reads what is there without waiting; false once nothing is left.
    bool lineReady(std::string& line);
    // Bytes read after the last line end.
    std::size_t unfinished() const { return buffer_.size(); }

    // Ends the engine: closes its input, waits up to `graceMs` for it to exit,
    // then kills it. Says how it ended when it had crashed ("killed by signal 11");
    // a SIGPIPE is no crash of its own but its answer to the end closed here.
    std::string stop(int graceMs = 500);

private:
    bool takeLine(std::string& line);

    pid_t pid_ = -1;
    int fd_ = -1;         // our end of the socket that is the engine's standard input and output
    std::string buffer_;  // read, not yet handed out as lines
};

}  // namespace engine
