/*
 * Drives a UCI engine through its process. start does the uci/uciok handshake, sends the options
 * and waits for readyok; go sends the position and the search; analyse and stopSearch read up to
 * bestmove. Every wait goes through next, which checks the cancel flag and a steady-clock deadline
 * before each read and clears searching_ at a bestmove. A fault goes through fail, which keeps one
 * message naming the engine and ends the process; a cancel goes through abandon, which ends it
 * with no message. AnalysisCollector keeps the latest scored line for each multipv.
 */
#include "lib/engine/UciEngine.h"

#include "lib/engine/UciMoves.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>

namespace engine {

namespace {

bool startsWith(const std::string& line, const char* word)
{
    const std::size_t size = std::char_traits<char>::length(word);
    // Only a whole first word matches: "id" matches "id name x" and a bare "id", but not "idle".
    return line.compare(0, size, word) == 0 && (line.size() == size || line[size] == ' ');
}

// An engine's line in a message: kept short, bytes that are not printable ASCII shown as '?'.
std::string quoted(const std::string& line)
{
    // Example: a 100-byte line shows its first 60 bytes, with control and non-ASCII bytes as '?',
    // then an ellipsis inside the closing quote.
    std::string shown = line.substr(0, 60);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e)
            c = '?';
    return "\u201c" + shown + (line.size() > 60 ? "\u2026" : "") + "\u201d";
}

std::string seconds(int ms)
{
    char text[32];
    // %g drops trailing zeros: 10000 ms reads "10 s" and 1500 ms reads "1.5 s".
    std::snprintf(text, sizeof text, "%g s", ms / 1000.0);
    return text;
}

std::int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// How often a wait looks at its cancel flag.
constexpr int kCancelLookMs = 50;
// How long a cancelled search may take to answer "stop" before its engine is
// ended: the one who cancelled is waiting, and the analysis is not wanted.
constexpr int kCancelledStopMs = 300;

const std::string kTooLong = "wrote " + std::to_string(EngineProcess::kLongestLine >> 10) + " KB without a line end";

}  // namespace

bool AnalysisCollector::add(const Info& info)
{
    // nodes and nps keep their last nonzero value, so an info line without them does not reset
    // them.
    if (info.nodes)
        analysis_.nodes = info.nodes;
    if (info.nps)
        analysis_.nps = info.nps;
    analysis_.depth = std::max(analysis_.depth, info.depth);
    if (!info.score || info.pv.empty())
        return false;
    // multipv 1 is index 0; a multipv of 0 wraps to a huge index, which the check below rejects
    // like anything past 256 lines.
    const std::size_t index = std::size_t(info.multipv - 1);
    if (index > 255)
        return false;
    // A bound is a search's passing guess: the exact line before it stays shown.
    if (info.score->bound != Score::Bound::Exact && index < analysis_.lines.size())
        return false;
    PlayedLine played = playLine(position_, info.pv);
    if (played.moves.empty())
        return false;
    if (analysis_.lines.size() <= index)
        analysis_.lines.resize(index + 1);
    AnalysisLine& line = analysis_.lines[index];
    // The engine scores from the side to move; forWhite turns the score to White's side, as
    // AnalysisLine keeps it.
    line.score = forWhite(*info.score, position_.sideToMove());
    line.depth = info.depth;
    line.moves = std::move(played.moves);
    line.san = std::move(played.san);
    return true;
}

UciEngine::~UciEngine()
{
    quit();
}

bool UciEngine::fail(const std::string& what)
{
    // The message uses the name known at that moment: the program until "id name" arrives, then
    // the engine's own name. Always false, so callers can return fail(...).
    error_ = name_ + ": " + what;
    searching_ = false;
    const std::string crash = process_.stop(200);
    if (!crash.empty())
        error_ += " (" + crash + ")";
    return false;
}

bool UciEngine::abandon()
{
    searching_ = false;
    error_.clear();
    // No grace time: the caller gave up waiting. The error is cleared, so a cancel is never
    // reported as a fault.
    process_.stop(0);
    return false;
}

UciEngine::Next UciEngine::next(std::string& line, std::int64_t deadline, const std::atomic<bool>* cancel)
{
    for (;;) {
        if (cancel && cancel->load())
            return Next::Cancelled;
        // Checked before reading: an engine that floods its lines still meets the deadline.
        const std::int64_t left = deadline - nowMs();
        if (left <= 0)
            return Next::Timeout;
        // With a cancel flag each read waits at most 50 ms, so the flag is seen soon; without one
        // a read may use all the time left.
        switch (process_.readLine(line, int(cancel ? std::min<std::int64_t>(left, kCancelLookMs) : left))) {
        case EngineProcess::Read::Line:
            if (startsWith(line, "bestmove"))
                searching_ = false;
            return Next::Line;
        case EngineProcess::Read::Ended:
            return Next::Ended;
        case EngineProcess::Read::TooLong:
            fail(kTooLong);
            // fail has already ended the engine and said why, so callers return without calling
            // fail again.
            return Next::Failed;
        case EngineProcess::Read::Timeout:
            break;
        }
    }
}

bool UciEngine::waitFor(const std::string& answer, const std::string& asked, const std::atomic<bool>* cancel)
{
    // One deadline for the whole wait, so other lines from the engine never extend it.
    const std::int64_t deadline = nowMs() + answerMs_;
    std::string line;
    for (;;) {
        switch (next(line, deadline, cancel)) {
        case Next::Cancelled:
            return abandon();
        case Next::Failed:
            return false;
        case Next::Timeout:
            return fail("no \u201c" + answer + "\u201d within " + seconds(answerMs_) + " after \u201c" + asked +
                        "\u201d");
        case Next::Ended:
            return fail("ended after \u201c" + asked + "\u201d");
        case Next::Line:
            break;
        }
        if (line == answer)
            return true;
        if (startsWith(line, "id") && line.compare(0, 8, "id name ") == 0)
            name_ = line.substr(8);
    }
}

bool UciEngine::start(const EngineOptions& options, const std::atomic<bool>* cancel)
{
    // A second start ends the earlier engine first, so one object holds one process.
    quit();
    error_.clear();
    program_ = options.program;
    // An answerMs of 0 or less becomes 1 ms, so every deadline lies ahead of now.
    answerMs_ = std::max(1, options.answerMs);
    name_ = options.program;
    std::string why;
    if (!process_.start(options.program, why))
        return fail("cannot be started: " + why);
    // The first answer tells an engine from another program; what else it
    // writes first is passed over, and named if no "uciok" comes.
    std::string line, other;
    process_.send("uci");  // a program that has already ended is told by what it (does not) write
    const auto notAnEngine = [&](const std::string& why) {
        return fail("not a UCI engine: " + why + (other.empty() ? "" : "; it wrote " + quoted(other)));
    };
    const std::int64_t deadline = nowMs() + answerMs_;
    for (bool uciok = false; !uciok;) {
        switch (next(line, deadline, cancel)) {
        case Next::Cancelled:
            return abandon();
        case Next::Failed:
            return false;
        case Next::Timeout:
            return notAnEngine("no \u201cuciok\u201d within " + seconds(answerMs_));
        case Next::Ended:
            return notAnEngine("it ended without \u201cuciok\u201d");
        case Next::Line:
            break;
        }
        // Only the first line that is neither id, option nor blank is kept. Example: a program
        // that writes "Usage: x" and exits fails with "...it ended without uciok; it wrote “Usage:
        // x”".
        if (line.compare(0, 8, "id name ") == 0)
            name_ = line.substr(8);
        else if (line == "uciok")
            uciok = true;
        else if (other.empty() && !startsWith(line, "id") && !startsWith(line, "option") &&
                 line.find_first_not_of(" \t") != std::string::npos)
            other = line;
    }
    process_.send("setoption name Threads value " + std::to_string(std::max(1, options.threads)));
    process_.send("setoption name Hash value " + std::to_string(std::max(1, options.hashMb)));
    process_.send("setoption name MultiPV value " + std::to_string(std::clamp(options.lines, 1, 5)));
    // A freshly started engine plays standard chess; go sends UCI_Chess960 only when a position
    // differs from this.
    chess960_ = false;
    return process_.send("isready") ? waitFor("readyok", "isready", cancel) : fail("ended after \u201cuci\u201d");
}

bool UciEngine::newGame(const std::atomic<bool>* cancel)
{
    // A stopped engine gives false and keeps its earlier error rather than gaining a new one.
    if (!process_.running())
        return false;
    return process_.send("ucinewgame") && process_.send("isready") ? waitFor("readyok", "ucinewgame", cancel)
                                                                   : fail("ended");
}

bool UciEngine::go(const chess::Position& position, const SearchLimits& limits)
{
    if (!process_.running())
        return error_.empty() ? fail("not started") : false;
    if (position.isChess960() != chess960_) {
        chess960_ = position.isChess960();
        process_.send(std::string("setoption name UCI_Chess960 value ") + (chess960_ ? "true" : "false"));
    }
    std::string go = "go";
    // infinite overrides the other limits. With no limit at all the search gets "go depth 1", so
    // it still ends by itself.
    if (limits.infinite)
        go += " infinite";
    if (!limits.infinite && limits.depth > 0)
        go += " depth " + std::to_string(limits.depth);
    if (!limits.infinite && limits.movetimeMs > 0)
        go += " movetime " + std::to_string(limits.movetimeMs);
    if (!limits.infinite && limits.nodes > 0)
        go += " nodes " + std::to_string(limits.nodes);
    if (go == "go")
        go += " depth 1";
    if (!process_.send("position fen " + position.fen()) || !process_.send(go))
        return fail("ended before the search");
    searching_ = true;
    return true;
}

EngineProcess::Read UciEngine::readLine(std::string& line, int timeoutMs)
{
    // Unlike next, this read has no deadline or cancel of its own: the caller chooses timeoutMs
    // and calls again.
    const EngineProcess::Read read = process_.readLine(line, timeoutMs);
    if (read == EngineProcess::Read::Line && startsWith(line, "bestmove"))
        searching_ = false;
    // A line too long is turned into Ended after fail has ended the engine, so the caller handles
    // a single case.
    if (read == EngineProcess::Read::TooLong) {
        fail(kTooLong);
        return EngineProcess::Read::Ended;
    }
    if (read == EngineProcess::Read::Ended)
        fail(searching_ ? "stopped in the middle of a search" : "ended");
    return read;
}

bool UciEngine::stopSearch(const std::atomic<bool>* cancel)
{
    // With no search under way, the result only says whether the engine is still there for the
    // next search.
    if (!searching_)
        return process_.running();
    process_.send("stop");
    const std::int64_t deadline = nowMs() + answerMs_;
    std::string line;
    // next clears searching_ when the bestmove arrives, which ends this loop; lines before it are
    // dropped.
    while (searching_) {
        switch (next(line, deadline, cancel)) {
        case Next::Cancelled:
            return abandon();
        case Next::Failed:
            return false;
        case Next::Timeout:
            return fail("no \u201cbestmove\u201d within " + seconds(answerMs_) + " after \u201cstop\u201d");
        case Next::Ended:
            return fail("stopped in the middle of a search");
        case Next::Line:
            break;
        }
    }
    return true;
}

bool UciEngine::analyse(const chess::Position& position, const SearchLimits& limits, Analysis& out,
                        const std::atomic<bool>* cancel)
{
    // out is reset first, so a failed search leaves no older analysis behind.
    out = Analysis{};
    if (!go(position, limits))
        return false;
    AnalysisCollector collector(position);
    std::string line, best;
    // A search with limits ends by itself; a silent engine is taken as hung after this long.
    const int silentMs = std::max(30000, limits.movetimeMs * 3);
    // Example: movetime 1000 with answerMs 10000 sends "stop" to a search still running after 11
    // s.
    const std::int64_t overrun = limits.movetimeMs > 0 && !limits.infinite ? nowMs() + limits.movetimeMs + answerMs_
                                                                           : std::numeric_limits<std::int64_t>::max();
    std::int64_t stopBy = 0;  // once "stop" is sent, when its bestmove is due
    bool cancelled = false;
    while (searching_) {
        const std::int64_t deadline = stopBy ? stopBy : std::min(nowMs() + silentMs, overrun);
        // Once stop is sent the cancel flag is no longer checked, so the wait runs to stopBy
        // instead of returning Cancelled again.
        switch (next(line, deadline, stopBy ? nullptr : cancel)) {
        case Next::Cancelled:
            cancelled = true;
            process_.send("stop");
            // A cancelled search gets at most 300 ms to answer: answerMs 10000 gives 300 ms, and
            // answerMs 100 gives 100 ms.
            stopBy = nowMs() + std::min(answerMs_, kCancelledStopMs);
            continue;
        case Next::Timeout:
            if (cancelled)
                return abandon();
            if (stopBy)
                return fail("no \u201cbestmove\u201d within " + seconds(answerMs_) + " after \u201cstop\u201d");
            if (nowMs() >= overrun) {
                process_.send("stop");
                stopBy = nowMs() + answerMs_;
                continue;
            }
            // An engine that writes without line ends is not silent: say what it does.
            return fail((process_.unfinished() ? "no line end for " : "silent for ") + seconds(silentMs) +
                        " in a search");
        case Next::Failed:
            // After a cancel, even a failure reads as a cancel, with no error kept.
            return cancelled ? abandon() : false;
        case Next::Ended:
            return cancelled ? abandon() : fail("stopped in the middle of a search");
        case Next::Line:
            break;
        }
        if (const auto info = parseInfo(line))
            collector.add(*info);
        else if (startsWith(line, "bestmove"))
            best = line;
    }
    // A cancelled search that did reach its bestmove keeps the engine running but gives no
    // analysis.
    if (cancelled)
        return false;
    out = std::move(collector.analysis());
    // "bestmove e2e4 ponder e7e5" gives "e2e4": the move starts at offset 9 and runs to the next
    // space or to the end; a bare "bestmove" gives an empty move.
    out.bestMove = best.size() > 9 ? best.substr(9, best.find(' ', 9) - 9) : std::string();
    // An evaluation is what every caller came for; "bestmove (none)" alone is no answer.
    if (out.lines.empty())
        return fail("no score for " + position.fen() + " before " + quoted(best));
    return true;
}

void UciEngine::quit()
{
    if (!process_.running())
        return;
    // "stop" goes first so that a searching engine can take "quit"; stop(500) kills one that is
    // still there after 500 ms.
    if (searching_)
        process_.send("stop");
    process_.send("quit");
    searching_ = false;
    process_.stop(500);
}

}  // namespace engine
