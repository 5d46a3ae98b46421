#pragma once
// A UCI engine spoken to line by line on the calling thread: the handshake,
// options, positions, searches and their end. Every wait has a time limit
// however much else the engine writes meanwhile; a fault leaves one message
// that names the engine and what went wrong, and the engine ended. A call
// given a cancel flag looks at it while it waits and, soon after it is set,
// returns false with no error; the engine is ended unless the search it was
// in stops at once.

#include "lib/chess/Position.h"
#include "lib/engine/EngineProcess.h"
#include "lib/engine/UciInfo.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct EngineOptions {
    std::string program = "stockfish";
    int threads = 1;
    int hashMb = 64;
    int lines = 1;         // MultiPV
    int answerMs = 10000;  // how long an answer ("uciok", "readyok", "bestmove" after "stop") may take
};

struct SearchLimits {
    int depth = 0;       // 0: none
    int movetimeMs = 0;  // 0: none
    std::uint64_t nodes = 0;
    bool infinite = false;  // until stopped; the others are then not sent
};

// One line of an analysis, from White's side.
struct AnalysisLine {
    Score score;
    int depth = 0;
    std::vector<chess::Move> moves;
    std::vector<std::string> san;
};

struct Analysis {
    std::vector<AnalysisLine> lines;  // best first
    std::uint64_t nodes = 0, nps = 0;
    int depth = 0;
    std::string bestMove;
};

// Gathers an engine's info lines for one position into lines by their
// multipv, the latest of each; what it cannot use is passed over.
class AnalysisCollector {
public:
    explicit AnalysisCollector(chess::Position position) : position_(std::move(position)) {}
    // True when the line changed what the analysis shows.
    bool add(const Info& info);
    const Analysis& analysis() const { return analysis_; }
    Analysis& analysis() { return analysis_; }

private:
    chess::Position position_;
    Analysis analysis_;
};

class UciEngine {
public:
    ~UciEngine();

    // Starts the engine and makes it ready with the options. False with error() set.
    bool start(const EngineOptions& options, const std::atomic<bool>* cancel = nullptr);
    bool running() const { return process_.running(); }
    // The engine's own name ("Stockfish 16"), else its program's.
    const std::string& name() const { return name_; }
    const std::string& error() const { return error_; }

    bool newGame(const std::atomic<bool>* cancel = nullptr);
    // Searches the position to the limits and gives its analysis, at least
    // one scored line: an engine that gives none has failed. A search for a
    // time is stopped when it overruns it by answerMs.
    bool analyse(const chess::Position& position, const SearchLimits& limits, Analysis& out,
                 const std::atomic<bool>* cancel = nullptr);

    // The parts, for a caller that reads the lines itself (a search it stops).
    bool go(const chess::Position& position, const SearchLimits& limits);
    // Ended also stands for a line too long (the engine is then ended, error() says so).
    EngineProcess::Read readLine(std::string& line, int timeoutMs);
    // Stops the search and reads up to its bestmove.
    bool stopSearch(const std::atomic<bool>* cancel = nullptr);
    // Ends the engine ("quit", then killed if it stays).
    void quit();

private:
    // Failed: the engine is already ended with its error said (a line too long).
    enum class Next { Line, Timeout, Ended, Failed, Cancelled };
    // The next line, by `deadline` (steady clock, ms) at most.
    Next next(std::string& line, std::int64_t deadline, const std::atomic<bool>* cancel);
    bool fail(const std::string& what);
    // Ends the engine at once for a caller that gave up waiting: no error.
    bool abandon();
    bool waitFor(const std::string& answer, const std::string& asked, const std::atomic<bool>* cancel);

    EngineProcess process_;
    std::string program_, name_, error_;
    int answerMs_ = 10000;
    bool chess960_ = false;
    bool searching_ = false;
};

}  // namespace engine
