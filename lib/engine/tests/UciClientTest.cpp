// The client against small fake engines: each fault gives one message naming
// the engine and what went wrong, leaves no process behind, and the client
// starts again afterwards.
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
#include <thread>

namespace engine {

namespace {

struct FakeEngine {
    const char* uci = "echo 'id name Fake'; echo uciok";
    const char* isready = "echo readyok";
    const char* go = "echo 'info depth 1 score cp 20 nodes 10 nps 100 pv e2e4'; echo 'bestmove e2e4'";
    const char* stop = ":";
};

// A bash script that answers as told and notes its process id beside it.
std::string writeFake(const TempFolder& folder, const std::string& name, const FakeEngine& fake)
{
    const std::string pidFile = (folder.path() / (name + ".pid")).string();
    const std::string path = folder.write(name, std::string("#!/bin/bash\necho $$ > '") + pidFile +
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

// Whether the fake's process still exists (a zombie counts: it was not waited for).
bool stillRunning(const TempFolder& folder, const std::string& name)
{
    const std::string pid = readWholeFile((folder.path() / (name + ".pid")).string());
    return !pid.empty() && ::kill(std::stoi(pid), 0) == 0;
}

EngineOptions optionsFor(const std::string& program)
{
    EngineOptions options;
    options.program = program;
    options.answerMs = 300;
    return options;
}

const chess::Position kStart = chess::Position::starting();

}  // namespace

TEST(UciClient, AnalysesWithAWorkingEngineAndPassesOverGarbage)
{
    TempFolder folder;
    FakeEngine fake;
    fake.uci = "printf '\\xff\\xfe\\x01 garbage\\n'; echo 'id name Fake 1.0'; echo 'option name Hash type spin'; "
               "echo uciok";
    fake.go = "echo 'garbage'; echo 'info depth 2 score cp 31 nodes 99 pv e2e4 e7e5'; echo 'info string hello'; "
              "echo 'bestmove e2e4 ponder e7e5'";
    UciEngine engine;
    ASSERT_TRUE(engine.start(optionsFor(writeFake(folder, "fake", fake)))) << engine.error();
    EXPECT_EQ(engine.name(), "Fake 1.0");
    Analysis analysis;
    ASSERT_TRUE(engine.analyse(kStart, {3}, analysis)) << engine.error();
    ASSERT_EQ(analysis.lines.size(), 1u);
    EXPECT_EQ(analysis.lines[0].san, (std::vector<std::string>{"e4", "e5"}));
    EXPECT_EQ(analysis.lines[0].score.value, 31);
    EXPECT_EQ(analysis.bestMove, "e2e4");
    engine.quit();
    EXPECT_FALSE(stillRunning(folder, "fake"));
}

TEST(UciClient, EachFaultIsOneMessageAndLeavesNoProcess)
{
    struct Case {
        const char* name;
        FakeEngine fake;
        bool startFails;   // else the search fails
        const char* said;  // in the message
    };
    FakeEngine silent, noReady, crash, hang, dies;
    silent.uci = "echo 'hello, I am a shell'";
    noReady.isready = ":";
    crash.go = "echo 'info depth 1 score cp 1 pv e2e4'; kill -SEGV $$";
    hang.go = "echo 'info depth 1 score cp 5 pv e2e4'";  // no bestmove, and "stop" is not heard
    dies.go = "exit 0";
    const Case cases[] = {
        {"silent", silent, true,
         "/silent: not a UCI engine: no \u201cuciok\u201d within 0.3 s; it wrote \u201chello, I am a shell\u201d"},
        {"noready", noReady, true, "Fake: no \u201creadyok\u201d within 0.3 s after \u201cisready\u201d"},
        {"crash", crash, false, "Fake: stopped in the middle of a search (killed by signal 11)"},
        {"hang", hang, false, "Fake: no \u201cbestmove\u201d within 0.3 s after \u201cstop\u201d"},
        {"dies", dies, false, "Fake: stopped in the middle of a search"},
    };
    TempFolder folder;
    const std::string good = writeFake(folder, "good", {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UciEngine engine;
        const bool started = engine.start(optionsFor(writeFake(folder, c.name, c.fake)));
        EXPECT_EQ(started, !c.startFails);
        if (started) {
            if (std::string(c.name) == "hang") {
                SearchLimits infinite;
                infinite.infinite = true;
                ASSERT_TRUE(engine.go(kStart, infinite));
                std::string line;
                engine.readLine(line, 1000);
                EXPECT_FALSE(engine.stopSearch());
            } else {
                Analysis analysis;
                EXPECT_FALSE(engine.analyse(kStart, {3}, analysis));
            }
        }
        // An engine that gives no name is named by its program.
        const std::string said = engine.error();
        EXPECT_EQ(said.substr(said.size() - std::min(said.size(), std::strlen(c.said))), c.said);
        EXPECT_FALSE(engine.running());
        EXPECT_FALSE(stillRunning(folder, c.name));
        // The same client starts again.
        ASSERT_TRUE(engine.start(optionsFor(good))) << engine.error();
        Analysis analysis;
        EXPECT_TRUE(engine.analyse(kStart, {1}, analysis)) << engine.error();
        EXPECT_TRUE(engine.error().empty());
    }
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

TEST(LiveAnalysis, FollowsPositionsAndStartsAgainAfterAnEngineHangs)
{
    TempFolder folder;
    FakeEngine answers, hangs;
    answers.go = "echo 'info depth 3 score cp 10 nodes 5 nps 50 pv e2e4'";
    answers.stop = "echo 'bestmove e2e4'";
    hangs.go = answers.go;  // and "stop" goes unheard
    const auto waitFor = [](const LiveAnalysis& live, const std::function<bool(const LiveSnapshot&)>& done) {
        for (int i = 0; i < 500; ++i) {
            if (done(live.snapshot()))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    {
        LiveAnalysis live(optionsFor(writeFake(folder, "answers", answers)));
        live.follow(kStart);
        ASSERT_TRUE(waitFor(live, [](const LiveSnapshot& s) { return !s.analysis.lines.empty(); }));
        EXPECT_EQ(live.snapshot().analysis.lines[0].san, (std::vector<std::string>{"e4"}));
        EXPECT_EQ(live.snapshot().engineName, "Fake");
        live.pause();
    }
    EXPECT_FALSE(stillRunning(folder, "answers"));  // ended with the analysis

    LiveAnalysis live(optionsFor(writeFake(folder, "hangs", hangs)));
    live.follow(kStart);
    ASSERT_TRUE(waitFor(live, [](const LiveSnapshot& s) { return !s.analysis.lines.empty(); }));
    live.follow(kStart);  // the search before must stop first, and does not
    ASSERT_TRUE(waitFor(live, [](const LiveSnapshot& s) { return !s.error.empty(); }));
    EXPECT_EQ(live.snapshot().error, "Fake: no \u201cbestmove\u201d within 0.3 s after \u201cstop\u201d");
    live.follow(kStart);  // started again
    ASSERT_TRUE(waitFor(live, [](const LiveSnapshot& s) { return s.error.empty() && !s.analysis.lines.empty(); }));
}

}  // namespace engine
