// The client against small fake engines: each fault gives one message naming
// the engine and what went wrong, leaves no process behind, and the client
// starts again afterwards.
#include "lib/chess/GameReader.h"
#include "lib/engine/GameEvaluation.h"
#include "lib/engine/LiveAnalysis.h"
#include "lib/engine/UciEngine.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>

namespace engine {

namespace {

// Each field is a shell snippet the fake runs for one command. By default it names itself Fake,
// answers isready, gives one info line and a bestmove for each go, and does nothing on stop.
struct FakeEngine {
    const char* uci = "echo 'id name Fake'; echo uciok";
    const char* isready = "echo readyok";
    const char* go = "echo 'info depth 1 score cp 20 nodes 10 nps 100 pv e2e4'; echo 'bestmove e2e4'";
    const char* stop = ":";
};

// A bash script that answers as told and notes its process id beside it (each
// copy started adds a line). "$0.go" in an answer names a file beside it.
std::string writeFake(const TempFolder& folder, const std::string& name, const FakeEngine& fake)
{
    // Every copy appends its own pid ($$) to name.pid, so the file counts the starts across a
    // test.
    const std::string pidFile = (folder.path() / (name + ".pid")).string();
    // Commands other than uci, isready, go, stop and quit, such as position, match no case and get
    // no answer. $0 is the script's own path, hence "$0.go" beside it.
    const std::string path = folder.write(name, std::string("#!/bin/bash\necho $$ >> '") + pidFile +
                                                    "'\n"
                                                    "while IFS= read -r line; do\n"
                                                    "  case \"$line\" in\n"
                                                    "    uci) " +
                                                    fake.uci +
                                                    ";;\n"
                                                    "    isready) " +
                                                    fake.isready +
                                                    ";;\n"
                                                    "    go*) " +
                                                    fake.go +
                                                    ";;\n"
                                                    "    stop) " +
                                                    fake.stop +
                                                    ";;\n"
                                                    "    quit) exit 0;;\n"
                                                    "  esac\n"
                                                    "done\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

// The process ids of the fake's copies started so far.
std::vector<int> startedCopies(const TempFolder& folder, const std::string& name)
{
    std::istringstream pids(readWholeFile((folder.path() / (name + ".pid")).string()));
    std::vector<int> started;
    for (int pid; pids >> pid;)
        started.push_back(pid);
    return started;
}

// Whether a copy of the fake still exists (a zombie counts: it was not waited for).
bool stillRunning(const TempFolder& folder, const std::string& name)
{
    for (const int pid : startedCopies(folder, name))
        if (::kill(pid, 0) == 0)
            return true;
    return false;
}

// Waits for a file the fake makes (it has got that far).
void waitForFile(const std::filesystem::path& path)
{
    // Polls every 5 ms with no timeout, returning only once the fake has made the file.
    while (!std::filesystem::exists(path))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// Info lines without end, from a subshell, while the engine reads on and ignores "stop".
const char* const kFlood = "touch \"$0.go\"; (while :; do echo 'info depth 3 score cp 10 nodes 5 pv e2e4'; done) &";

EngineOptions optionsFor(const std::string& program)
{
    EngineOptions options;
    options.program = program;
    // The 300 ms answer limit keeps the failing cases short and shows as "0.3 s" in the messages.
    options.answerMs = 300;
    return options;
}

const chess::Position kStart = chess::Position::starting();

}  // namespace

TEST(UciClient, AnalysesWithAWorkingEngineAndPassesOverGarbage)
{
    TempFolder folder;
    FakeEngine fake;
    // Non-UTF-8 bytes and an option line come before the name; only the id name line sets it.
    fake.uci = "printf '\\xff\\xfe\\x01 garbage\\n'; echo 'id name Fake 1.0'; echo 'option name Hash type spin'; "
               "echo uciok";
    // Lines that are not info, and "info string", are passed over; the ponder move is dropped from
    // bestMove.
    fake.go = "echo 'garbage'; echo 'info depth 2 score cp 31 nodes 99 pv e2e4 e7e5'; echo 'info string hello'; "
              "echo 'bestmove e2e4 ponder e7e5'";
    UciEngine engine;
    ASSERT_TRUE(engine.start(optionsFor(writeFake(folder, "fake", fake)))) << engine.error();
    EXPECT_EQ(engine.name(), "Fake 1.0");
    Analysis analysis;
    ASSERT_TRUE(engine.analyse(kStart, {3}, analysis)) << engine.error();
    ASSERT_EQ(analysis.lines.size(), 1u);
    // The pv is turned into SAN from the starting position.
    EXPECT_EQ(analysis.lines[0].san, (std::vector<std::string>{"e4", "e5"}));
    EXPECT_EQ(analysis.lines[0].score.value, 31);
    EXPECT_EQ(analysis.bestMove, "e2e4");
    engine.quit();
    EXPECT_FALSE(stillRunning(folder, "fake"));
}

TEST(UciClient, EachFaultIsOneMessageAndLeavesNoProcess)
{
    // Says where the fault should show: in start, in analyse, or in stopping an infinite search.
    enum class Fails { Starting, Searching, Stopping };
    struct Case {
        const char* name;
        FakeEngine fake;
        Fails when;
        const char* said;  // the message's end
    };
    FakeEngine silent, deaf, optionsOnly, noReady, crash, dies, noNewline, noScore, hang, flood;
    silent.uci = "echo 'hello, I am a shell'";
    deaf.uci = "cat > /dev/null; echo late";  // writes once its input is closed
    optionsOnly.uci = "while :; do echo 'option name Hash type spin'; done";
    noReady.isready = ":";
    crash.go = "echo 'info depth 1 score cp 1 pv e2e4'; kill -SEGV $$";
    dies.go = "exit 0";
    // The fake writes 100000 bytes with no newline, while the expected message reports 64 KB.
    noNewline.go = "printf '%*s' 100000 ''";
    // A bestmove without any info line leaves no score, and the message quotes the position's FEN.
    noScore.go = "echo 'bestmove (none)'";
    hang.go = "echo 'info depth 1 score cp 5 pv e2e4'";  // no bestmove, and "stop" is not heard
    flood.go = kFlood;
    const Case cases[] = {
        {"silent", silent, Fails::Starting,
         "/silent: not a UCI engine: no \u201cuciok\u201d within 0.3 s; it wrote \u201chello, I am a shell\u201d"},
        // Its SIGPIPE answers the end closed here: no crash to report.
        {"deaf", deaf, Fails::Starting, "/deaf: not a UCI engine: no \u201cuciok\u201d within 0.3 s"},
        {"optionsOnly", optionsOnly, Fails::Starting, "not a UCI engine: no \u201cuciok\u201d within 0.3 s"},
        {"noready", noReady, Fails::Starting, "Fake: no \u201creadyok\u201d within 0.3 s after \u201cisready\u201d"},
        {"crash", crash, Fails::Searching, "Fake: stopped in the middle of a search (killed by signal 11)"},
        {"dies", dies, Fails::Searching, "Fake: stopped in the middle of a search"},
        {"noNewline", noNewline, Fails::Searching, "Fake: wrote 64 KB without a line end"},
        {"noScore", noScore, Fails::Searching,
         "Fake: no score for rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 before "
         "\u201cbestmove (none)\u201d"},
        {"hang", hang, Fails::Stopping, "Fake: no \u201cbestmove\u201d within 0.3 s after \u201cstop\u201d"},
        {"flood", flood, Fails::Stopping, "Fake: no \u201cbestmove\u201d within 0.3 s after \u201cstop\u201d"},
    };
    TempFolder folder;
    const std::string good = writeFake(folder, "good", {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UciEngine engine;
        const bool started = engine.start(optionsFor(writeFake(folder, c.name, c.fake)));
        // start succeeds exactly when the fault is meant to come later.
        EXPECT_EQ(started, c.when != Fails::Starting);
        // The stopping cases start an infinite search and read one line within 1000 ms. They then
        // expect stopSearch to fail, since no bestmove comes.
        if (started && c.when == Fails::Stopping) {
            SearchLimits infinite;
            infinite.infinite = true;
            ASSERT_TRUE(engine.go(kStart, infinite));
            std::string line;
            engine.readLine(line, 1000);
            EXPECT_FALSE(engine.stopSearch());
        } else if (started) {
            Analysis analysis;
            EXPECT_FALSE(engine.analyse(kStart, {3}, analysis));
        }
        // An engine that gives no name is named by its program.
        const std::string said = engine.error();
        // Only the message's end is compared, as its front holds the temporary path. The min keeps
        // substr in range when the message is shorter than expected.
        EXPECT_EQ(said.substr(said.size() - std::min(said.size(), std::strlen(c.said))), c.said);
        // After any failure the client holds no engine and every copy it started is gone.
        EXPECT_FALSE(engine.running());
        EXPECT_FALSE(stillRunning(folder, c.name));
        // The same client starts again.
        ASSERT_TRUE(engine.start(optionsFor(good))) << engine.error();
        Analysis analysis;
        EXPECT_TRUE(engine.analyse(kStart, {1}, analysis)) << engine.error();
        // A successful analysis leaves no earlier error behind.
        EXPECT_TRUE(engine.error().empty());
    }
}

TEST(UciClient, ACancelEndsASearchSoonWhetherTheEngineWritesOrNot)
{
    FakeEngine flood, mute;
    flood.go = kFlood;
    mute.go = "touch \"$0.go\"";
    TempFolder folder;
    // The flood fake writes without end and the mute one writes nothing after go; the cancel must
    // end both.
    for (const auto& [name, fake] : {std::pair{"flood", flood}, std::pair{"mute", mute}}) {
        SCOPED_TRACE(name);
        EngineOptions options = optionsFor(writeFake(folder, name, fake));
        options.answerMs = 60000;  // only the cancel ends the wait soon
        UciEngine engine;
        ASSERT_TRUE(engine.start(options)) << engine.error();
        std::atomic<bool> cancel{false};
        // The cancel is set only once the fake has touched its .go file, so the search is under
        // way first.
        std::thread canceller([&] {
            waitForFile(folder.path() / (std::string(name) + ".go"));
            cancel = true;
        });
        const auto start = std::chrono::steady_clock::now();
        Analysis analysis;
        // analyse returns false on a cancel but sets no error.
        EXPECT_FALSE(engine.analyse(kStart, {20}, analysis, &cancel));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        canceller.join();
        EXPECT_EQ(engine.error(), "");
        EXPECT_FALSE(engine.running());
        EXPECT_FALSE(stillRunning(folder, name));
    }
}

TEST(UciClient, EnginesOfAGameStopOnACancelAndNoMoreStartThanThereAreCores)
{
    TempFolder folder;
    FakeEngine flood;
    flood.go = kFlood;
    const chess::Game game = chess::readGame("1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 *");
    // hardware_concurrency may report 0, hence the floor of one.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::atomic<bool> cancel{false};
    std::thread canceller([&] {
        waitForFile(folder.path() / "flood.go");
        cancel = true;
    });
    EngineOptions options = optionsFor(writeFake(folder, "flood", flood));
    options.answerMs = 60000;
    Evaluations evaluations;
    std::string error;
    // Asks for two more engines than there are cores; the pid file must show no more copies
    // started than cores.
    EXPECT_FALSE(evaluateWithEngines(options, cores + 2, game, {20}, evaluations, error, &cancel));
    canceller.join();
    // A cancel is not reported as an error.
    EXPECT_EQ(error, "");
    EXPECT_LE(startedCopies(folder, "flood").size(), cores);
    EXPECT_FALSE(stillRunning(folder, "flood"));
}

TEST(UciClient, AProgramThatIsNoEngineOrMissingIsSaidSo)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/nonexistent/engine", "/nonexistent/engine: cannot be started: No such file or directory"},
        {"true", "true: not a UCI engine: it ended without \u201cuciok\u201d"},
    };
    for (const auto& [program, said] : cases) {
        UciEngine engine;
        EXPECT_FALSE(engine.start(optionsFor(program)));
        EXPECT_EQ(engine.error(), said);
    }
}

}  // namespace engine

namespace engine {

namespace {

// Polls the snapshot up to 500 times, 10 ms apart (about five seconds), and returns false if done
// never holds.
bool waitForSnapshot(const LiveAnalysis& live, const std::function<bool(const LiveSnapshot&)>& done)
{
    for (int i = 0; i < 500; ++i) {
        if (done(live.snapshot()))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

TEST(LiveAnalysis, FollowsPositionsAndStartsAgainAfterAnEngineHangs)
{
    TempFolder folder;
    FakeEngine answers, hangs;
    // This fake gives bestmove only on stop, so a search lasts until it is stopped.
    answers.go = "echo 'info depth 3 score cp 10 nodes 5 nps 50 pv e2e4'";
    answers.stop = "echo 'bestmove e2e4'";
    hangs.go = answers.go;  // and "stop" goes unheard
    {
        LiveAnalysis live(optionsFor(writeFake(folder, "answers", answers)));
        live.follow(kStart);
        ASSERT_TRUE(waitForSnapshot(live, [](const LiveSnapshot& s) { return !s.analysis.lines.empty(); }));
        EXPECT_EQ(live.snapshot().analysis.lines[0].san, (std::vector<std::string>{"e4"}));
        EXPECT_EQ(live.snapshot().engineName, "Fake");
        live.pause();
    }
    EXPECT_FALSE(stillRunning(folder, "answers"));  // ended with the analysis

    LiveAnalysis live(optionsFor(writeFake(folder, "hangs", hangs)));
    live.follow(kStart);
    ASSERT_TRUE(waitForSnapshot(live, [](const LiveSnapshot& s) { return !s.analysis.lines.empty(); }));
    // With the hanging fake, stop is never answered, so after 0.3 s the snapshot carries the
    // error.
    live.follow(kStart);  // the search before must stop first, and does not
    ASSERT_TRUE(waitForSnapshot(live, [](const LiveSnapshot& s) { return !s.error.empty(); }));
    EXPECT_EQ(live.snapshot().error, "Fake: no \u201cbestmove\u201d within 0.3 s after \u201cstop\u201d");
    // A further follow starts over: the error clears and lines arrive again.
    live.follow(kStart);  // started again
    ASSERT_TRUE(
        waitForSnapshot(live, [](const LiveSnapshot& s) { return s.error.empty() && !s.analysis.lines.empty(); }));
}

TEST(LiveAnalysis, EndsAtOnceWhileItsEngineFloodsAndIgnoresStop)
{
    TempFolder folder;
    FakeEngine flood;
    flood.go = kFlood;
    // Touching a .stop file shows when stop has arrived; the fake still sends no bestmove.
    flood.stop = "touch \"$0.stop\"";
    EngineOptions options = optionsFor(writeFake(folder, "flood", flood));
    options.answerMs = 60000;  // only the end of the analysis ends the wait for "bestmove" soon
    std::chrono::steady_clock::time_point start;
    {
        LiveAnalysis live(options);
        live.follow(kStart);
        ASSERT_TRUE(waitForSnapshot(live, [](const LiveSnapshot& s) { return !s.analysis.lines.empty(); }));
        live.pause();
        waitForFile(folder.path() / "flood.stop");  // it waits for the bestmove now
        // The clock starts just before the scope ends, so it times only the destructor's wait.
        start = std::chrono::steady_clock::now();
    }
    // Ending the analysis must not wait out the 60 s answer limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_FALSE(stillRunning(folder, "flood"));
}

}  // namespace engine
