// tarnel-annotate against fake engines: it reads what tarnel-find reads and
// writes plain PGN or refuses in one line, an engine without a score is an
// error, a signal ends it at once with nothing left behind, it starts no
// more engines than there are cores, and --variations adds the engine's line
// after a blunder, legal moves only.
#include "testing/ChildRun.h"
#include "testing/OutputPathCases.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

namespace {

const std::string kTool = TARNEL_TREE_DIR "/tools/tarnel-annotate";

// An engine that answers a knight move legal in every position of kGame, and
// notes its process id in "$0.pid". `go` replaces its answer to "go"; $fen is
// the position searched.
std::string writeEngine(const TempFolder& folder, const std::string& go = {})
{
    // Appending to the pid file leaves one line per engine started, which enginesStarted reads
    // back. A FEN with " w " is answered b1c3, any other b8c6; both stay legal because kGame only
    // moves knights out and back.
    const std::string path = folder.write(
        "engine", "#!/bin/bash\n"
                  "echo $$ >> \"$0.pid\"\n"
                  "while IFS= read -r line; do\n"
                  "  case \"$line\" in\n"
                  "    uci) echo 'id name Fake'; echo uciok;;\n"
                  "    isready) echo readyok;;\n"
                  "    'position fen '*' w '*) move=b1c3; fen=${line#position fen };;\n"
                  "    position*) move=b8c6; fen=${line#position fen };;\n"
                  "    go*) " +
                      (go.empty() ? "echo \"info depth 1 score cp 20 pv $move\"; echo \"bestmove $move\"" : go) +
                      ";;\n"
                      "    quit) exit 0;;\n"
                      "  esac\n"
                      "done\n");
    // owner_all gives the owner read, write and execute rights, so the script can be run as the
    // engine.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

// Four plies give four evaluations; the accented name and comment test the encoding paths.
const std::string kGame = "[Event \"e\"]\n[White \"R\u00e9ti, Richard\"]\n[Black \"Bogoljubov\"]\n[Result \"*\"]\n\n"
                          "1. Nf3 {R\u00e9ti's move} Nf6 2. Ng1 Ng8 *\n";

std::vector<int> enginesStarted(const std::string& engine)
{
    std::istringstream pids(readWholeFile(engine + ".pid"));
    std::vector<int> started;
    for (int pid; pids >> pid;)
        started.push_back(pid);
    return started;
}

// kill with signal 0 sends nothing and succeeds only while the process exists.
bool anyStillRunning(const std::vector<int>& pids)
{
    for (const int pid : pids)
        if (::kill(pid, 0) == 0)
            return true;
    return false;
}

// The text on one line, with one space between words and none before a ")":
// lines wrap where they will, a ")" too when it does not fit.
std::string oneLine(std::string text)
{
    // For example, "2. Nc3\n Nc6\n)" becomes "2. Nc3 Nc6)".
    std::replace(text.begin(), text.end(), '\n', ' ');
    text.erase(std::unique(text.begin(), text.end(), [](char a, char b) { return a == ' ' && b == ' '; }), text.end());
    for (std::size_t at; (at = text.find(" )")) != std::string::npos;)
        text.erase(at, 1);
    return text;
}

std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t found = 0;
    // Searching again from at + 1 counts overlapping matches too.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

}  // namespace

TEST(AnnotateCommand, ReadsWhatTarnelFindReadsAndWritesPlainPgnOrRefusesInOneLine)
{
    TempFolder folder;
    const std::string dir = folder.path().string(), engine = writeEngine(folder);
    const std::string plain = folder.write("games.pgn", kGame);
    // The plain file's output is the reference that every readable form must match byte for byte.
    const testkit::ChildRun reference = testkit::runChild(kTool, {"--engine", engine, plain});
    ASSERT_EQ(reference.status, 0) << reference.err;
    EXPECT_EQ(count(reference.out, "[%eval "), 4u) << reference.out;
    EXPECT_NE(reference.out.find("R\u00e9ti's move"), std::string::npos) << reference.out;

    std::string dos = kGame, utf16 = "\xFF\xFE";
    // Each pass replaces the two bytes of UTF-8 é with its single byte.
    for (std::size_t at; (at = dos.find("\u00e9")) != std::string::npos;)
        dos.replace(at, 2, "\x82");  // é in code page 437
    for (const char c : kGame)
        utf16 += c == '\xC3' ? std::string("\xE9\0", 2) : c == '\xA9' ? std::string() : std::string{c, '\0'};
    folder.write("dos.pgn", dos);
    folder.write("utf16.pgn", utf16);
    folder.write("image.pgn", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    folder.write("prose.pgn", "These are notes, not games.\n");
    // gzip and python3 must be on the path; the zip holds the file under the name games.pgn.
    ASSERT_EQ(std::system(("cd '" + dir +
                           "' && gzip -c games.pgn > games.pgn.gz && python3 -c \"import zipfile; "
                           "zipfile.ZipFile('games.zip', 'w', zipfile.ZIP_DEFLATED).write('games.pgn')\"")
                              .c_str()),
              0);
    const std::pair<const char*, const char*> cases[] = {
        // The file, and the one line that refuses it (none: written as the plain file is).
        {"games.pgn.gz", ""},
        {"games.zip", ""},
        {"dos.pgn", ""},
        {"utf16.pgn", ": UTF-16 text; save it as UTF-8 first"},
        {"image.pgn", ": not a text file (NUL bytes)"},
        {"prose.pgn", ": no game in it can be read (game 1: "},
    };
    for (const auto& [name, refusal] : cases) {
        SCOPED_TRACE(name);
        const std::string input = dir + "/" + name;
        const testkit::ChildRun run = testkit::runChild(kTool, {"--engine", engine, input});
        // An empty refusal marks a file that must annotate exactly like the plain one.
        if (*refusal == '\0') {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.out, reference.out);
            continue;
        }
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // rfind at 0 checks that the error starts with the expected text; the prose.pgn line goes
        // on with the parser's message.
        EXPECT_EQ(run.err.rfind("tarnel-annotate: " + input + refusal, 0), 0u) << run.err;
        // A single newline means the refusal is one line.
        EXPECT_EQ(count(run.err, "\n"), 1u) << run.err;
    }
}

TEST(AnnotateCommand, AnEngineThatGivesNoScoreIsAnError)
{
    TempFolder folder;
    const std::string input = folder.write("games.pgn", kGame), output = (folder.path() / "out.pgn").string();
    // The engine answers "go" with a bestmove alone, so the first position gets no score.
    const testkit::ChildRun run =
        testkit::runChild(kTool, {"--engine", writeEngine(folder, "echo 'bestmove (none)'"), "-o", output, input});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "tarnel-annotate: " + input +
                           ": game 1: Fake: no score for rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 "
                           "before \u201cbestmove (none)\u201d\n");
    // A failed run leaves nothing at the -o path.
    EXPECT_FALSE(std::filesystem::exists(output));
}

TEST(AnnotateCommand, ASignalEndsItAtOnceThoughTheEngineFloodsAndIgnoresStop)
{
    // Each signal expects its own exit status, which main takes from sys::interruptedStatus.
    for (const auto& [signal, status] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
        SCOPED_TRACE(signal);
        TempFolder folder;
        // On "go" the engine marks that a search began, then floods info lines from a background
        // loop; it never answers stop or gives a bestmove.
        const std::string engine =
            writeEngine(folder, "touch \"$0.go\"; (while :; do echo \"info depth 1 score cp 5 pv $move\"; done) &");
        const std::string input = folder.write("games.pgn", kGame), output = (folder.path() / "out.pgn").string();
        testkit::ChildOptions options;
        options.signal = signal;
        // The signal is sent only once engine.go exists, that is, mid-search.
        options.signalWhen = [&] { return std::filesystem::exists(engine + ".go"); };
        const testkit::ChildRun run = testkit::runChild(kTool, {"--engine", engine, "-o", output, input}, options);
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.status, status);
        EXPECT_EQ(run.err, "tarnel-annotate: interrupted; " + output + " was not written\n");
        // Only the test's and the engine's own files may remain: no out.pgn and nothing else the
        // tool made.
        EXPECT_EQ(testkit::filesIn(folder.path()),
                  (std::vector<std::string>{"engine", "engine.go", "engine.pid", "games.pgn"}));
        // Every engine started must have ended by the time the tool exits.
        EXPECT_FALSE(anyStillRunning(enginesStarted(engine)));
    }
}

TEST(AnnotateCommand, NoMoreEnginesStartThanThereAreCores)
{
    TempFolder folder;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::string games;
    // With cores + 2 games, it is the core count, not the game count, that caps the engines.
    for (unsigned i = 0; i < cores + 2; ++i)
        games += kGame + "\n";
    const std::string input = folder.write("games.pgn", games), engine = writeEngine(folder);
    const std::string asked = std::to_string(cores + 2);
    const testkit::ChildRun run = testkit::runChild(kTool, {"--engine", engine, "--threads", asked, input});
    EXPECT_EQ(run.status, 0) << run.err;
    // Each copy of kGame yields four evaluations.
    EXPECT_EQ(count(run.out, "[%eval "), 4 * (cores + 2));
    EXPECT_LE(enginesStarted(engine).size(), cores);
    EXPECT_EQ(run.err, "tarnel-annotate: --threads " + asked + ": " + std::to_string(cores) + " cores here, so " +
                           std::to_string(cores) + " engines at most\n");
}

TEST(AnnotateCommand, VariationsGiveTheEnginesLineAfterABlunderAsFarAsItIsLegal)
{
    // 2. Ng1 throws White's +0.20 away (Black +5 after it); the line the
    // engine sees before it is the case's.
    const std::string game = "[Event \"e\"]\n[Result \"*\"]\n\n1. Nf3 Nf6 2. Ng1 (2. d4) Ng8 *\n";
    const auto engineFor = [](const TempFolder& folder, const std::string& pv) {
        // Positions are told apart by the FEN's tail: " w KQkq - 2 2" comes before 2. Ng1, " b
        // KQkq - 3 2" after it, and " w KQkq - 4 3" after 2... Ng8. Scores are from the side to
        // move, so cp 500 with Black to move shows as -5.00.
        return writeEngine(folder, "case \"$fen\" in"
                                   "  *' w KQkq - 2 2') echo 'info depth 1 score cp 20 pv " +
                                       pv +
                                       "';;"
                                       "  *' b KQkq - 3 2') echo \"info depth 1 score cp 500 pv $move\";;"
                                       "  *' w KQkq - 4 3') echo \"info depth 1 score cp -500 pv $move\";;"
                                       "  *) echo \"info depth 1 score cp 20 pv $move\";;"
                                       "esac; echo \"bestmove $move\"");
    };
    const std::pair<const char*, const char*> cases[] = {
        // The engine's line, and the variation it gives.
        {"b1c3 b8c6 e2e4", "({[%eval 0.20]} 2. Nc3 Nc6 3. e4)"},
        {"b1c3 b8c6 e2e5 d7d5", "({[%eval 0.20]} 2. Nc3 Nc6)"},     // e2e5 is no legal move
        {"b1c3 b8c6 e2 e2e4 d7d5", "({[%eval 0.20]} 2. Nc3 Nc6)"},  // nor is "e2"
    };
    for (const auto& [pv, variation] : cases) {
        SCOPED_TRACE(pv);
        TempFolder folder;
        const std::string input = folder.write("games.pgn", game), engine = engineFor(folder, pv);
        // Both runs use the same engine, so --variations is the only difference.
        const testkit::ChildRun with = testkit::runChild(kTool, {"--engine", engine, "--variations", input});
        const testkit::ChildRun without = testkit::runChild(kTool, {"--engine", engine, input});
        ASSERT_EQ(with.status, 0) << with.err;
        ASSERT_EQ(without.status, 0) << without.err;
        const std::string expected =
            std::string("1. Nf3 {[%eval -0.20]} 1... Nf6 {[%eval 0.20]} 2. Ng1 $4 {[%eval -5.00]} (2. d4) ") +
            variation + " 2... Ng8 {[%eval -5.00]} *";
        // oneLine evens out line wrapping, so the whole expected movetext can be searched as one
        // string.
        std::string text = oneLine(with.out);
        ASSERT_NE(text.find(expected), std::string::npos) << with.out;
        // Without --variations the output is the same less the engine's line.
        text.erase(text.find(variation), std::string(variation).size() + 1);
        EXPECT_EQ(oneLine(without.out), text);
    }
}
