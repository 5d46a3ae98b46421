#include "tools/tarnel-annotate/AnnotateCommand.h"

#include "tools/common/ArgumentReader.h"

#include "lib/chess/GameReader.h"
#include "lib/chess/GameWriter.h"
#include "lib/engine/Annotation.h"
#include "lib/engine/GameEvaluation.h"
#include "tools/common/ProgressBar.h"
#include "lib/pgn_text/SafeOutputFile.h"
#include "lib/system/File.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

namespace engine {

const char* const kAnnotateUsage =
    "usage: tarnel-annotate [--engine PATH] [--depth N | --movetime MS] [--threads N] [-o FILE] FILE.pgn\n"
    "Writes every game of FILE.pgn with the engine's evaluation after each main-line\n"
    "move as { [%eval 0.17] } and marks (?? ? ?!) on the moves that lose winning\n"
    "chances; tags, comments and variations are kept.\n"
    "  --engine PATH   a UCI engine (default: stockfish)\n"
    "  --depth N       search each position to depth N (default 12)\n"
    "  --movetime MS   search each position for MS milliseconds\n"
    "  --threads N     engines run at once, games shared among them (default: one per core)\n"
    "  -o FILE         write to FILE (default: standard output); never the input\n";

AnnotateCommandLine parseAnnotateCommandLine(const std::vector<std::string>& args)
{
    AnnotateCommandLine line;
    tools::ArgumentReader reader(args);
    const auto number = [&reader](int& out, const std::string& why) {
        if (const auto value = reader.number(1, INT32_MAX, why))
            out = int(*value);
    };
    while (reader.next() && reader.error().empty()) {
        const std::string& arg = reader.name();
        if (!reader.isOption()) {
            if (!line.input.empty())
                reader.fail("one input file only");
            line.input = arg;
        } else if (arg == "-h" || arg == "--help") {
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
        } else if (arg == "-o" || arg == "--output") {
            line.outputPath = reader.value().value_or(std::string());
        } else {
            reader.unknown();
        }
    }
    if (line.depth && line.movetimeMs)
        reader.fail("--depth or --movetime, not both");
    else if (line.input.empty())
        reader.fail("no input file");
    line.error = reader.error();
    return line;
}

namespace {

// The games of the file, annotated by several engines at once and handed
// back in the file's order.
class Annotator {
public:
    Annotator(const std::string& text, std::vector<std::size_t> starts, const AnnotateCommandLine& line,
              std::atomic<bool>& stop)
        : text_(text), starts_(std::move(starts)), line_(line), stop_(stop), done_(starts_.size() - 1)
    {}

    void run(unsigned engines)
    {
        for (unsigned i = 0; i < engines; ++i)
            workers_.emplace_back([this] { work(); });
    }
    void join()
    {
        for (std::thread& worker : workers_)
            worker.join();
    }
    // Waits for game i; false when the work failed or was stopped first.
    bool take(std::size_t i, std::string& out)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [&] { return done_[i].has_value() || !error_.empty() || stop_; });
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
    void wake()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ready_.notify_all();
    }

private:
    void work()
    {
        UciEngine engine;
        EngineOptions options;
        options.program = line_.engine;
        options.threads = 1;
        options.hashMb = 32;
        if (!engine.start(options))
            return failWith(engine.error());
        SearchLimits limits;
        limits.depth = line_.movetimeMs ? 0 : (line_.depth ? line_.depth : 12);
        limits.movetimeMs = line_.movetimeMs;
        const auto cancelled = [this] { return stop_.load() || failed_.load(); };
        for (;;) {
            const std::size_t i = next_++;
            if (i + 1 >= starts_.size() || cancelled())
                return;
            const std::string_view bytes = std::string_view(text_).substr(starts_[i], starts_[i + 1] - starts_[i]);
            chess::Game game = chess::readGame(bytes);
            std::string out;
            if (game.error) {
                // What cannot be read is written as it stands, not cut short.
                out = std::string(bytes);
                if (!out.empty() && out.back() != '\n')
                    out += '\n';
                warn("game " + std::to_string(i + 1) + " left as it is: " + game.error->message);
            } else {
                Evaluations evaluations;
                if (!evaluateMainLine(engine, game, limits, evaluations, cancelled))
                    return cancelled() ? void() : failWith("game " + std::to_string(i + 1) + ": " + engine.error());
                annotate(game, evaluations);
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
        if (error_.empty())
            error_ = error;
        failed_ = true;
        ready_.notify_all();
    }
    void warn(const std::string& warning)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        warnings_.push_back(warning);
    }

    const std::string& text_;
    const std::vector<std::size_t> starts_;  // where each game starts, and the text's end
    const AnnotateCommandLine& line_;
    std::atomic<bool>& stop_;
    std::atomic<bool> failed_{false};
    std::atomic<std::size_t> next_{0};
    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<std::optional<std::string>> done_;
    std::string error_;
    std::vector<std::string> warnings_;
    std::vector<std::thread> workers_;
};

}  // namespace

int runAnnotate(const AnnotateCommandLine& line, std::FILE* messages, bool progressBar, std::atomic<bool>* interrupted)
{
    std::atomic<bool> ownStop{false};
    std::atomic<bool>& stop = interrupted ? *interrupted : ownStop;
    const auto failure = [&](const std::string& what) {
        std::fprintf(messages, "tarnel-annotate: %s\n", what.c_str());
        return 2;
    };
    const sys::FileKind kind = sys::statusOf(line.input).kind;
    if (kind != sys::FileKind::Regular)
        return failure(line.input + ": " + (kind == sys::FileKind::Missing ? "no such file" : "not a file"));
    if (!line.outputPath.empty() && sys::sameFile(line.outputPath, line.input))
        return failure(line.outputPath + " is the input; choose another output file");
    std::ifstream file(line.input, std::ios::binary);
    std::ostringstream read;
    read << file.rdbuf();
    if (!file && !file.eof())
        return failure(line.input + ": cannot be read");
    const std::string text = read.str();

    // Where each game starts, as every reader here splits them.
    std::vector<std::size_t> starts;
    {
        chess::GameReader reader(text);
        chess::Game game;
        while (reader.next(game))
            starts.push_back(reader.gameOffset());
    }
    starts.push_back(text.size());
    const std::size_t games = starts.size() - 1;
    if (games == 0)
        return failure(line.input + ": holds no games");

    pgn_text::SafeOutputFile out(line.outputPath);
    if (!out.open())
        return failure(out.error());
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned engines = unsigned(std::min<std::size_t>(line.threads ? unsigned(line.threads) : cores, games));
    Annotator annotator(text, starts, line, stop);
    annotator.run(engines);
    std::optional<pgn_text::ProgressBar> bar;
    if (progressBar)
        bar.emplace(messages);
    // A signal sets `stop` without waking the writer: it looks again now and then.
    std::thread waker([&] {
        while (!stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            annotator.wake();
        }
    });
    std::string game;
    std::size_t written = 0;
    for (; written < games && annotator.take(written, game); ++written) {
        out.write(game);
        if (bar)
            bar->update(starts[written + 1], text.size(), written + 1);
    }
    if (bar)
        bar->finish();
    const bool complete = written == games;
    if (complete)
        stop = true;  // ends the waker
    else
        stop = stop.load() || !annotator.error().empty();
    annotator.wake();
    waker.join();
    annotator.join();
    for (const std::string& warning : annotator.warnings())
        std::fprintf(messages, "tarnel-annotate: %s: %s\n", line.input.c_str(), warning.c_str());
    if (!complete) {
        out.abandon();
        const std::string error = annotator.error();
        if (!error.empty())
            return failure(line.input + ": " + error);
        std::fprintf(messages, "tarnel-annotate: interrupted%s\n",
                     line.outputPath.empty() ? "" : ("; " + line.outputPath + " was not written").c_str());
        return 130;
    }
    if (!out.commit())
        return failure(out.error());
    return 0;
}

}  // namespace engine
