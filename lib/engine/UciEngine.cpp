#include "lib/engine/UciEngine.h"

#include "lib/engine/UciMoves.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

bool startsWith(const std::string& line, const char* word)
{
    const std::size_t size = std::char_traits<char>::length(word);
    return line.compare(0, size, word) == 0 && (line.size() == size || line[size] == ' ');
}

// An engine's line in a message: kept short, bytes that are not printable ASCII shown as '?'.
std::string quoted(const std::string& line)
{
    std::string shown = line.substr(0, 60);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e)
            c = '?';
    return "\u201c" + shown + (line.size() > 60 ? "\u2026" : "") + "\u201d";
}

std::string seconds(int ms)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g s", ms / 1000.0);
    return text;
}

}  // namespace

bool AnalysisCollector::add(const Info& info)
{
    if (info.nodes)
        analysis_.nodes = info.nodes;
    if (info.nps)
        analysis_.nps = info.nps;
    analysis_.depth = std::max(analysis_.depth, info.depth);
    if (!info.score || info.pv.empty())
        return false;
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
    error_ = name_ + ": " + what;
    searching_ = false;
    const std::string crash = process_.stop(200);
    if (!crash.empty())
        error_ += " (" + crash + ")";
    return false;
}

bool UciEngine::waitFor(const std::string& answer, int timeoutMs, const std::string& asked)
{
    std::string line;
    for (;;) {
        switch (process_.readLine(line, timeoutMs)) {
        case EngineProcess::Read::Timeout:
            return fail("no \u201c" + answer + "\u201d within " + seconds(timeoutMs) + " after \u201c" + asked +
                        "\u201d");
        case EngineProcess::Read::Ended:
            return fail("ended after \u201c" + asked + "\u201d");
        case EngineProcess::Read::Line:
            break;
        }
        if (line == answer)
            return true;
        if (startsWith(line, "id") && line.compare(0, 8, "id name ") == 0)
            name_ = line.substr(8);
    }
}

bool UciEngine::start(const EngineOptions& options)
{
    quit();
    error_.clear();
    program_ = options.program;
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
    for (bool uciok = false; !uciok;) {
        switch (process_.readLine(line, answerMs_)) {
        case EngineProcess::Read::Timeout:
            return notAnEngine("no \u201cuciok\u201d within " + seconds(answerMs_));
        case EngineProcess::Read::Ended:
            return notAnEngine("it ended without \u201cuciok\u201d");
        case EngineProcess::Read::Line:
            break;
        }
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
    chess960_ = false;
    return process_.send("isready") ? waitFor("readyok", answerMs_, "isready") : fail("ended after \u201cuci\u201d");
}

bool UciEngine::newGame()
{
    if (!process_.running())
        return false;
    return process_.send("ucinewgame") && process_.send("isready") ? waitFor("readyok", answerMs_, "ucinewgame")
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
    const EngineProcess::Read read = process_.readLine(line, timeoutMs);
    if (read == EngineProcess::Read::Line && startsWith(line, "bestmove"))
        searching_ = false;
    if (read == EngineProcess::Read::Ended)
        fail(searching_ ? "stopped in the middle of a search" : "ended");
    return read;
}

bool UciEngine::stopSearch()
{
    if (!searching_)
        return process_.running();
    process_.send("stop");
    std::string line;
    while (searching_) {
        const EngineProcess::Read read = readLine(line, answerMs_);
        if (read == EngineProcess::Read::Timeout)
            return fail("no \u201cbestmove\u201d within " + seconds(answerMs_) + " after \u201cstop\u201d");
        if (read == EngineProcess::Read::Ended)
            return false;
    }
    return true;
}

bool UciEngine::analyse(const chess::Position& position, const SearchLimits& limits, Analysis& out,
                        const std::function<bool()>& cancel)
{
    out = Analysis{};
    if (!go(position, limits))
        return false;
    AnalysisCollector collector(position);
    std::string line;
    // A search with limits ends by itself; a silent engine is taken as hung after this long.
    const int silentMs = std::max(30000, limits.movetimeMs * 3);
    bool stopping = false;
    while (searching_) {
        const EngineProcess::Read read = readLine(line, silentMs);
        if (read == EngineProcess::Read::Timeout)
            return fail("silent for " + seconds(silentMs) + " in a search");
        if (read == EngineProcess::Read::Ended)
            return false;
        if (const auto info = parseInfo(line))
            collector.add(*info);
        else if (startsWith(line, "bestmove"))
            out.bestMove = line.size() > 9 ? line.substr(9, line.find(' ', 9) - 9) : std::string();
        if (!stopping && cancel && cancel()) {
            stopping = true;
            process_.send("stop");
        }
    }
    const std::string best = out.bestMove;
    out = std::move(collector.analysis());
    out.bestMove = best;
    return true;
}

void UciEngine::quit()
{
    if (!process_.running())
        return;
    if (searching_)
        process_.send("stop");
    process_.send("quit");
    searching_ = false;
    process_.stop(500);
}

}  // namespace engine
