// tarnel-book as a user runs it, under the paths, pipes and signals that must
// never cost the user a byte or a hung terminal.

#include "testing/ChildRun.h"
#include "testing/OutputPathCases.h"
#include "testing/TempFolder.h"
#include "testing/TestData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <csignal>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// TARNEL_TREE_DIR is a macro for the tree where the built tool is found.
const std::string kTool = TARNEL_TREE_DIR "/tools/tarnel-book";

// Puts "-o output" first and then the inputs, the way a user types them.
std::vector<std::string> buildArgs(const std::vector<std::string>& inputs, const std::string& output)
{
    std::vector<std::string> args = {"-o", output};
    args.insert(args.end(), inputs.begin(), inputs.end());
    return args;
}

TEST(BookCommand, WritesEveryKindOfOutputPathWithoutLosingTheUsersBytes)
{
    // buildArgs gives the ordinary build; the lambda gives a build whose only input is a missing
    // file. That build skips the file and has nothing to write, so it ends with status 1, main's
    // status when nothing was written.
    testkit::expectEveryOutputPathKeepsTheUsersBytes(
        {kTool, buildArgs,
         // Unreadable files are skipped; with nothing left there is no game to write.
         [](const std::string&, const std::string& missing) { return std::vector<std::string>{missing}; }, 1},
        testkit::sourceFile("carlsen.pgn"));
}

// Reading an existing database back in as an input must give the same bytes as building from the
// original sources, so a database can be grown in place.
TEST(BookCommand, ADatabaseNamedAsAnInputKeepsItsGames)
{
    TempFolder folder;
    const std::string db = (folder.path() / "book.pgn").string(), both = (folder.path() / "both.pgn").string();
    const std::string first = testkit::sourceFile("carlsen.pgn"), second = testkit::sourceFile("capablanca.pgn");
    ASSERT_EQ(testkit::runChild(kTool, buildArgs({first}, db)).status, 0);
    ASSERT_EQ(testkit::runChild(kTool, buildArgs({first, second}, both)).status, 0);

    // The database is both an input and the output here. It is not refused, because it is a
    // database and not a source.
    const testkit::ChildRun grown = testkit::runChild(kTool, buildArgs({db, second}, db));
    EXPECT_EQ(grown.status, 0) << grown.err;
    EXPECT_TRUE(readWholeFile(db) == readWholeFile(both));
}

TEST(BookCommand, ASourceThatIsNoDatabaseIsNotReplacedUnlessAskedInSoManyWords)
{
    TempFolder folder;
    const std::string games = (folder.path() / "games.pgn").string();
    std::filesystem::copy_file(testkit::sourceFile("carlsen.pgn"), games);
    const std::string before = readWholeFile(games);

    // Status 2 is main's refusal, and the source must keep every byte.
    const testkit::ChildRun refused = testkit::runChild(kTool, buildArgs({games}, games));
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("games.pgn is a source and not a database"), std::string::npos) << refused.err;
    EXPECT_TRUE(readWholeFile(games) == before);

    std::vector<std::string> asked = buildArgs({games}, games);
    asked.push_back("--replace-source");
    const testkit::ChildRun replaced = testkit::runChild(kTool, asked);
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    // The rewritten file is in the database's form, so it no longer equals the source.
    EXPECT_FALSE(readWholeFile(games) == before);
}

// The compressed forms must build exactly the bytes the plain files do, both when the files are
// named and when they come from a folder. Among the plain files, b.pgn is Latin-1.
TEST(BookCommand, CompressedSourcesBuildTheDatabaseThePlainOnesDo)
{
    TempFolder folder;
    const std::string dir = folder.path().string();
    std::filesystem::copy_file(testkit::sourceFile("carlsen.pgn"), dir + "/a.pgn");
    std::filesystem::copy_file(testkit::sourceFile("vanreek_dortmund.pgn"), dir + "/b.pgn");  // Latin-1
    // This needs gzip, xz and zstd on PATH. Their -k options, and zstd's default, keep the plain
    // files beside the compressed ones.
    ASSERT_EQ(std::system(("cd '" + dir + "' && gzip -k a.pgn && xz -k b.pgn && zstd -q a.pgn").c_str()), 0);
    const std::string plain = dir + "/plain.db";
    ASSERT_EQ(testkit::runChild(kTool, buildArgs({dir + "/a.pgn", dir + "/b.pgn"}, plain)).status, 0);
    // Each compressed form of a.pgn is paired with the xz form of b.pgn. Both builds write to the
    // same packed.db, so the second build also replaces a database that already exists.
    for (const char* first : {"/a.pgn.gz", "/a.pgn.zst"}) {
        const std::string db = dir + "/packed.db";
        const testkit::ChildRun run = testkit::runChild(kTool, buildArgs({dir + first, dir + "/b.pgn.xz"}, db));
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(readWholeFile(db) == readWholeFile(plain)) << first;
    }
    // A folder of them: the compressed files are sources too, in name order.
    const std::string sources = dir + "/sources";
    std::filesystem::create_directory(sources);
    // Only the compressed files move into the folder. Name order puts a before b, the same input
    // order as the plain build.
    std::filesystem::rename(dir + "/a.pgn.gz", sources + "/a.pgn.gz");
    std::filesystem::rename(dir + "/b.pgn.xz", sources + "/b.pgn.xz");
    const std::string fromFolder = dir + "/folder.db";
    EXPECT_EQ(testkit::runChild(kTool, buildArgs({sources}, fromFolder)).status, 0);
    EXPECT_TRUE(readWholeFile(fromFolder) == readWholeFile(plain));
}

// Each case signals a build that is blocked on a FIFO. The build must end within the deadline,
// exit as a shell reports that signal, and leave the folder holding only the FIFO.
TEST(BookCommand, ASignalEndsAWaitOnAPipePromptlyAndLeavesNoPartialFile)
{
    struct Case {
        const char* what;
        bool writerOpens;  // else the build waits in open() for a writer that never comes
        int signal;
    };
    for (const Case& c :
         {Case{"FIFO with no writer, Ctrl-C", false, SIGINT}, Case{"FIFO with no writer, SIGTERM", false, SIGTERM},
          Case{"idle writer, SIGTERM", true, SIGTERM}}) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string fifo = (folder.path() / "games.pgn").string();
        ::mkfifo(fifo.c_str(), 0600);
        int writer = -1;
        if (c.writerOpens)
            writer = ::open(fifo.c_str(), O_RDWR);  // holds the pipe open without writing
        testkit::ChildOptions options;
        options.signal = c.signal;
        // timedOut means the tool was still blocked in open() or read() after 10 s.
        options.deadline = std::chrono::seconds(10);
        const testkit::ChildRun run =
            testkit::runChild(kTool, buildArgs({fifo}, (folder.path() / "book.pgn").string()), options);
        if (writer >= 0)
            ::close(writer);
        EXPECT_FALSE(run.timedOut);
        // 130 and 143 are 128 plus the signal numbers 2 and 15.
        EXPECT_EQ(run.status, c.signal == SIGINT ? 130 : 143) << run.err;  // as a shell tells them
        // No database and no partial or temporary file may be left beside the FIFO.
        EXPECT_EQ(testkit::filesIn(folder.path()), std::vector<std::string>{"games.pgn"});
    }
}

// /dev/zero never ends. Status 2 is main's status for a read error, and the report then prints
// only "cannot read: " followed by readError. That means readError itself must name the NUL bytes,
// and it must do so within the 10 s deadline.
TEST(BookCommand, CheckRefusesWhatIsNoDatabaseWithoutReadingForever)
{
    testkit::ChildOptions options;
    options.deadline = std::chrono::seconds(10);
    const testkit::ChildRun run = testkit::runChild(kTool, {"--check", "/dev/zero"}, options);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find("NUL bytes"), std::string::npos) << run.out << run.err;
}

TEST(BookCommand, SkipsAGameWithAHugeTagAndKeepsTheRest)
{
    TempFolder folder;
    // The Annotator line, at over 1,100,000 bytes, is longer than 1 MiB (1,048,576 bytes). Game
    // "a" is therefore skipped, while game "b" after it must still be read and written.
    const std::string input = folder.write("huge.pgn", "[Event \"a\"]\n[Annotator \"" + std::string(1100000, 'x') +
                                                           "\"]\n\n1. e4 1-0\n\n[Event \"b\"]\n\n1. d4 0-1\n");
    const testkit::ChildRun run = testkit::runChild(kTool, buildArgs({input}, (folder.path() / "book.pgn").string()));
    EXPECT_EQ(run.status, 0) << run.err;
    // Both games count as read, but only one is written. Status 0 follows because something was
    // written.
    EXPECT_NE(run.err.find("games read: 2, written: 1"), std::string::npos) << run.err;
}

}  // namespace
