/*
 * Parses tarnel-annotate's arguments and runs it. The input is checked and scanned whole into
 * UTF-8 game texts, which are handed to worker threads that each drive their own engine process.
 * Workers claim games through an atomic counter and store finished text in a slot per game. The
 * main thread takes the slots strictly in file order and writes them to a SafeOutputFile that is
 * committed only when every game has arrived. A watcher thread turns a signal into halt(), which
 * wakes the waiting writer and, through the shared halt_ flag, the engines' searches.
 */
#include "tools/tarnel-annotate/AnnotateCommand.h"

#include "tools/common/ArgumentReader.h"

#include "lib/chess/GameReader.h"
#include "lib/chess/GameWriter.h"
#include "lib/engine/Annotation.h"
#include "lib/engine/GameEvaluation.h"
#include "lib/pgn_scan/PgnScan.h"
#include "lib/pgn_text/Encoding.h"
#include "lib/pgn_text/SafeOutputFile.h"
#include "lib/system/File.h"
#include "tools/common/ProgressBar.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace engine {

const char* const kAnnotateUsage =
    "usage: tarnel-annotate [--engine PATH] [--depth N | --movetime MS] [--threads N] [--variations] [-o FILE]\n"
    "                       FILE.pgn\n"
    "Writes every game of FILE.pgn with the engine's evaluation after each main-line\n"
    "move as { [%eval 0.17] } and marks (?? ? ?!) on the moves that lose winning\n"
    "chances; tags, comments and variations are kept.\n"
    "  --engine PATH   a UCI engine (default: stockfish)\n"
    "  --depth N       search each position to depth N (default 12)\n"
    "  --movetime MS   search each position for MS milliseconds\n"
    "  --threads N     engines run at once, games shared among them (default and most: one per core)\n"
    "  --variations    after each move marked ? or ??, the engine's better line from the\n"
    "                  position before it as a variation, its evaluation first (off by default)\n"
    "  -o FILE         write to FILE (default: standard output); never the input\n";

AnnotateCommandLine parseAnnotateCommandLine(const std::vector<std::string>& args)
{
    AnnotateCommandLine line;
    tools::ArgumentReader reader(args);
    // Every numeric option takes 1 to INT32_MAX, so the int cast cannot overflow, and 0 stays free
    // to mean "not given".
    const auto number = [&reader](int& out, const std::string& why) {
        if (const auto value = reader.number(1, INT32_MAX, why))
            out = int(*value);
    };
    while (reader.next() && reader.error().empty()) {
        const std::string& arg = reader.name();
        if (!reader.isOption()) {
            // A second operand is a fault; input still takes the later name, but the error makes
            // main refuse the whole line.
            if (!line.input.empty())
                reader.fail("one input file only");
            line.input = arg;
        } else if (arg == "-h" || arg == "--help") {
            // Help returns before the checks below, so "--help" alone needs no input file.
            line.help = true;
            return line;
        } else if (arg == "--engine") {
            line.engine = reader.value().value_or(std::string());
        } else if (arg == "--depth") {
            number(line.depth, "--depth takes a whole number above 0");
        } else if (arg == "--movetime") {
            number(line.movetimeMs, "--movetime takes milliseconds above 0");
        } else if (arg == "--threads") {
            number(line.threads, "--threads takes a whole number above 0");
        } else if (arg == "--variations") {
            line.variations = true;
        } else if (arg == "-o" || arg == "--output") {
            line.outputPath = reader.value().value_or(std::string());
        } else {
            reader.unknown();
        }
    }
    // depth and movetime are 0 when not given, so both nonzero means both were given; only one of
    // the two faults below is recorded.
    if (line.depth && line.movetimeMs)
        reader.fail("--depth or --movetime, not both");
    else if (line.input.empty())
        reader.fail("no input file");
    line.error = reader.error();
    return line;
}

namespace {

// The games of a file read as tarnel-find reads it: plain or compressed, in
// its encoding, each game's text in UTF-8.
struct InputGames {
    std::vector<std::string> texts;
    std::vector<std::uint64_t> ends;  // of each game in the file's text, for the progress bar
    std::string error;                // one line naming the file
    bool interrupted = false;
};

// The raw texts are converted only after scanFile returns, because result.encoding is read from
// the finished scan.
InputGames readGames(const std::string& path, const std::atomic<bool>& stop)
{
    InputGames games;
    std::vector<std::string> raw;
    pgn_scan::ScanOptions options;
    options.captureText = true;
    options.cancel = &stop;
    options.regularFilesOnly = true;
    const pgn_scan::ScanResult result = pgn_scan::scanFile(
        path, {},
        [&](const pgn_scan::GameRecord& record) {
            // Only the first overlong game is named; an error from the scan itself replaces it
            // below.
            if (record.textCut && games.error.empty())
                games.error = path + ": the game at byte " + std::to_string(record.offset) + " is too long to read";
            raw.push_back(record.text);
            // The end of a game is offset plus length: a game at byte 100 that is 40 bytes long
            // ends at 140.
            games.ends.push_back(record.offset + record.length);
        },
        options);
    games.interrupted = result.cancelled;
    if (!result.error.empty())
        games.error = result.error;
    if (games.interrupted || !games.error.empty())
        return games;
    // The encoding is told at the first text beyond ASCII, which reads the
    // same in every encoding: the games before it are decoded rightly too.
    games.texts.resize(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        pgn_text::appendAsUtf8(raw[i], result.encoding, games.texts[i]);
        // Each raw text is freed right after its conversion, so the raw copy shrinks as the UTF-8
        // copy grows.
        std::string().swap(raw[i]);
    }
    return games;
}

// The games of the file, annotated by several engines at once and handed
// back in the file's order.
class Annotator {
public:
    // done_ gets one empty slot per game up front, so it is never resized while workers run; texts
    // and line are held by reference and must outlive the threads.
    Annotator(const std::vector<std::string>& texts, const AnnotateCommandLine& line)
        : texts_(texts), line_(line), done_(texts.size())
    {}

    void run(unsigned engines)
    {
        for (unsigned i = 0; i < engines; ++i)
            workers_.emplace_back([this] { work(); });
    }
    // Ends the work soon, the engines' searches under way too.
    void halt()
    {
        // Setting halt_ under the mutex before notifying means a take that has just checked its
        // predicate cannot miss the wakeup.
        std::lock_guard<std::mutex> lock(mutex_);
        halt_ = true;
        ready_.notify_all();
    }
    void join()
    {
        for (std::thread& worker : workers_)
            worker.join();
    }
    // Waits for game i; false when the work failed or was halted first.
    bool take(std::size_t i, std::string& out)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // Games finished out of order wait in their slots until the writer reaches them.
        ready_.wait(lock, [&] { return done_[i].has_value() || halt_; });
        // A slot filled before a halt is still handed out, because an empty slot is the only
        // failure.
        if (!done_[i])
            return false;
        out.swap(*done_[i]);
        done_[i].reset();
        return true;
    }
    std::string error()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return error_;
    }
    std::vector<std::string> warnings()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return warnings_;
    }

private:
    void work()
    {
        // Each worker owns one engine with one search thread and 32 MB of hash; the parallelism
        // comes from the number of engines.
        UciEngine engine;
        EngineOptions options;
        options.program = line_.engine;
        options.threads = 1;
        options.hashMb = 32;
        // A start that fails because of a halt is not an error; any other failure halts every
        // worker with the engine's message.
        if (!engine.start(options, &halt_))
            return halt_ ? void() : failWith(engine.error());
        SearchLimits limits;
        // Movetime wins when given; otherwise the given depth is used, or 12 when both are 0. For
        // example, --movetime 500 gives depth 0 and movetime 500.
        limits.depth = line_.movetimeMs ? 0 : (line_.depth ? line_.depth : 12);
        limits.movetimeMs = line_.movetimeMs;
        for (;;) {
            const std::size_t i = next_++;
            // A game claimed after a halt leaves its slot empty, which take reports as failure.
            if (i >= texts_.size() || halt_)
                return;
            chess::Game game = chess::readGame(texts_[i]);
            std::string out;
            if (game.error) {
                // What cannot be read is written as it stands, not cut short.
                out = texts_[i];
                // A final newline keeps the next game from running onto this one in the output.
                if (!out.empty() && out.back() != '\n')
                    out += '\n';
                warn("game " + std::to_string(i + 1) + " left as it is: " + game.error->message);
            } else {
                Evaluations evaluations;
                BestLines lines;
                // A search ended by halt_ with no engine error stops quietly; an engine error,
                // even under a halt, becomes the run's error.
                if (!evaluateMainLine(engine, game, limits, evaluations, &halt_, line_.variations ? &lines : nullptr))
                    return halt_ && engine.error().empty()
                               ? void()
                               : failWith("game " + std::to_string(i + 1) + ": " + engine.error());
                annotate(game, evaluations);
                if (line_.variations)
                    addBetterLines(game, evaluations, lines);
                out = chess::writeGame(game);
            }
            std::lock_guard<std::mutex> lock(mutex_);
            done_[i] = std::move(out);
            ready_.notify_all();
        }
    }
    void failWith(const std::string& error)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Only the first failure's message is kept; setting halt_ also stops the other workers and
        // wakes the writer.
        if (error_.empty())
            error_ = error;
        halt_ = true;
        ready_.notify_all();
    }
    void warn(const std::string& warning)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        warnings_.push_back(warning);
    }

    const std::vector<std::string>& texts_;
    const AnnotateCommandLine& line_;
    std::atomic<bool> halt_{false};  // a failure or a signal: every engine's wait looks at it
    std::atomic<std::size_t> next_{0};
    std::mutex mutex_;
    std::condition_variable ready_;
    // One slot per game: empty until its worker finishes, and emptied again once take hands it
    // out.
    std::vector<std::optional<std::string>> done_;
    std::string error_;
    std::vector<std::string> warnings_;
    std::vector<std::thread> workers_;
};

}  // namespace

int runAnnotate(const AnnotateCommandLine& line, std::FILE* messages, bool progressBar, std::atomic<bool>* interrupted)
{
    std::atomic<bool> ownStop{false};
    // When no flag is passed, a local one is used that nothing sets, so the run cannot be
    // interrupted.
    std::atomic<bool>& stop = interrupted ? *interrupted : ownStop;
    const auto failure = [&](const std::string& what) {
        std::fprintf(messages, "tarnel-annotate: %s\n", what.c_str());
        return 2;
    };
    const auto interruptedRun = [&] {
        std::fprintf(messages, "tarnel-annotate: interrupted%s\n",
                     line.outputPath.empty() ? "" : ("; " + line.outputPath + " was not written").c_str());
        return kInterrupted;
    };
    const sys::FileKind kind = sys::statusOf(line.input).kind;
    // A directory gets "not a file" and a missing path gets "no such file".
    if (kind != sys::FileKind::Regular)
        return failure(line.input + ": " + (kind == sys::FileKind::Missing ? "no such file" : "not a file"));
    // An output naming the input is refused before anything is read or opened.
    if (!line.outputPath.empty() && sys::sameFile(line.outputPath, line.input))
        return failure(line.outputPath + " is the input; choose another output file");
    const InputGames input = readGames(line.input, stop);
    if (input.interrupted)
        return interruptedRun();
    if (!input.error.empty())
        return failure(input.error);
    const std::size_t games = input.texts.size();
    if (games == 0)
        return failure(line.input + ": holds no games");
    // A file of which no game reads (text that is no PGN) is refused rather than copied out unannotated.
    const auto readable = [](const std::string& text) { return !chess::readGame(text).error; };
    // none_of stops at the first readable game, so a mostly readable file costs one extra parse
    // here; game 1's error is quoted only when no game reads.
    if (std::none_of(input.texts.begin(), input.texts.end(), readable))
        return failure(line.input + ": no game in it can be read (game 1: " +
                       chess::readGame(input.texts.front()).error->message + ")");

    // The output is opened only after every refusal above, so a refused input never opens it.
    pgn_text::SafeOutputFile out(line.outputPath);
    if (!out.open())
        return failure(out.error());
    // An engine per core at most: more would only slow each other, and too many fail to start at all.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    if (unsigned(line.threads) > cores)
        std::fprintf(messages, "tarnel-annotate: --threads %d: %u cores here, so %u engines at most\n", line.threads,
                     cores, cores);
    // Take the asked count, or the core count when none is asked, then cap it at both the cores
    // and the games. With 8 cores, --threads 20 and 3 games, that gives 3 engines.
    const unsigned engines =
        unsigned(std::min<std::size_t>(std::min(line.threads ? unsigned(line.threads) : cores, cores), games));
    Annotator annotator(input.texts, line);
    annotator.run(engines);
    std::optional<pgn_text::ProgressBar> bar;
    if (progressBar)
        bar.emplace(messages);
    // A signal sets `stop` without waking the writer: it is looked at now and then.
    std::atomic<bool> writing{true};
    // Polls every 50 ms until writing ends; halting from here is what wakes a writer blocked in
    // take.
    std::thread watcher([&] {
        while (writing && !stop)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (stop)
            annotator.halt();
    });
    std::string game;
    std::size_t written = 0;
    // take returns false on a halt or failure, which leaves written below games.
    for (; written < games && annotator.take(written, game); ++written) {
        out.write(game);
        // The bar counts the input bytes covered by the games written so far, out of the last
        // game's end.
        if (bar)
            bar->update(input.ends[written], input.ends.back(), written + 1);
    }
    if (bar)
        bar->finish();
    writing = false;
    watcher.join();
    // After an early break, workers may still be searching; the halt stops them before join.
    annotator.halt();
    annotator.join();
    for (const std::string& warning : annotator.warnings())
        std::fprintf(messages, "tarnel-annotate: %s: %s\n", line.input.c_str(), warning.c_str());
    // A partial output is abandoned; with no recorded error the shortfall is reported as an
    // interruption.
    if (written < games) {
        out.abandon();
        const std::string error = annotator.error();
        return error.empty() ? interruptedRun() : failure(line.input + ": " + error);
    }
    if (!out.commit())
        return failure(out.error());
    return 0;
}

}  // namespace engine
