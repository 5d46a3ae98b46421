#pragma once
// A UCI engine spoken to line by line on the calling thread: the handshake,
// options, positions, searches and their end. Every wait has a time limit; a
// fault leaves one message that names the engine and what went wrong, and the
// engine ended.

#include "lib/chess/Position.h"
#include "lib/engine/EngineProcess.h"
#include "lib/engine/UciInfo.h"

#include <cstdint>
#include <functional>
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
    bool start(const EngineOptions& options);
    bool running() const { return process_.running(); }
    // The engine's own name ("Stockfish 16"), else its program's.
    const std::string& name() const { return name_; }
    const std::string& error() const { return error_; }

    bool newGame();
    // Searches the position to the limits and gives its analysis; `cancel`
    // (checked as lines come) stops the search early.
    bool analyse(const chess::Position& position, const SearchLimits& limits, Analysis& out,
                 const std::function<bool()>& cancel = {});

    // The parts, for a caller that reads the lines itself (a search it stops).
    bool go(const chess::Position& position, const SearchLimits& limits);
    EngineProcess::Read readLine(std::string& line, int timeoutMs);
    // Stops the search and reads up to its bestmove.
    bool stopSearch();
    // Ends the engine ("quit", then killed if it stays).
    void quit();

private:
    bool fail(const std::string& what);
    bool waitFor(const std::string& answer, int timeoutMs, const std::string& asked);

    EngineProcess process_;
    std::string program_, name_, error_;
    int answerMs_ = 10000;
    bool chess960_ = false;
    bool searching_ = false;
};

}  // namespace engine
