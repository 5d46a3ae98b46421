// tarnel-find as a user runs it: exit status, output forms, error messages.

#include "lib/pgn_scan/tests/PlainModel.h"
#include "lib/pgn_scan/tests/ScanCollect.h"
#include "testing/ChildRun.h"
#include "testing/OutputPathCases.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// One run of the tool: its exit status (-1 when it did not exit normally) and all it wrote to
// standard output and standard error.
struct FindRun {
    int status = -1;
    std::string out, err;
};

// Single-quotes a word for /bin/sh and turns each ' inside it into '\'' (close, escaped quote,
// reopen): it's becomes 'it'\''s'.
std::string quoted(const std::string& s)
{
    std::string q = "'";
    for (const char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Each test gets its own TempFolder. find runs the built tool through the shell and collects its
// two outputs through files in that folder.
class FindCommand : public ::testing::Test {
protected:
    FindRun find(const std::vector<std::string>& args) const
    {
        std::string command = quoted(TARNEL_TREE_DIR "/tools/tarnel-find");
        for (const std::string& a : args)
            command += " " + quoted(a);
        const std::string out = (folder.path() / "stdout").string(), err = (folder.path() / "stderr").string();
        // Standard input comes from /dev/null, so the tool never reads the test's own input.
        command += " >" + quoted(out) + " 2>" + quoted(err) + " </dev/null";
        const int raw = std::system(command.c_str());
        FindRun run;
        // A run ended by a signal reports -1 instead of a status, so it matches none of the
        // statuses the tests expect.
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = readWholeFile(out);
        run.err = readWholeFile(err);
        return run;
    }

    // The sample game file from the source tree; the counting tests find 91 games in it.
    std::string sample() const { return testkit::sourceFile("tata_steel_masters2022.pgn"); }

    TempFolder folder;
};

// 0 when games were found and 1 when none were. 2 for any error: a missing second file (even while
// the first has matches), a bad --year value or an unknown option.
TEST_F(FindCommand, ExitStatusSaysWhetherGamesWereFound)
{
    EXPECT_EQ(find({"--player", "Carlsen", sample()}).status, 0);
    EXPECT_EQ(find({"--player", "Zqxj", sample()}).status, 1);
    EXPECT_EQ(find({"--player", "Carlsen", sample(), (folder.path() / "missing.pgn").string()}).status, 2);
    EXPECT_EQ(find({"--year", "20x0", sample()}).status, 2);
    EXPECT_EQ(find({"--frobnicate", sample()}).status, 2);
    EXPECT_EQ(find({"--help"}).status, 0);
}

TEST_F(FindCommand, EachErrorIsOneLineNamingTheFile)
{
    const std::string missing = (folder.path() / "missing.pgn").string();
    // Each file below begins with the bytes of some other format, and its expected message says
    // which format is meant.
    const std::string utf16 = folder.write("wide.pgn", std::string("\xFF\xFE[\0E\0", 6));
    const std::string binary = folder.write("binary.pgn", std::string("\x7f"
                                                                      "ELF\2\1\1\0",
                                                                      8));
    const std::string archive = folder.write("archive.pgn", std::string("PK\3\4\0\0\0\0", 8));
    // Damaged near the start: in bzip2's first block header, in xz's first bytes.
    const std::string bzip2 = (folder.path() / "games.pgn.bz2").string(),
                      xz = (folder.path() / "games.pgn.xz").string();
    // Builds both compressed files with the system tools. dd then writes one X at byte 5 of the
    // bzip2 file and at byte 1 of the xz file, leaving the rest of each file as it was.
    ASSERT_EQ(std::system(("bzip2 -c " + quoted(sample()) + " > " + quoted(bzip2) + " && xz -c " + quoted(sample()) +
                           " > " + quoted(xz) + " && printf X | dd of=" + quoted(bzip2) +
                           " bs=1 seek=5 conv=notrunc status=none && printf X | dd of=" + quoted(xz) +
                           " bs=1 seek=1 conv=notrunc status=none")
                              .c_str()),
              0);
    const std::string folderPath = (folder.path() / "games").string();
    ::mkdir(folderPath.c_str(), 0755);
    struct Case {
        std::string path;
        std::string message;
    };
    std::vector<Case> cases = {
        {missing, "tarnel-find: " + missing + ": no such file\n"},
        {folderPath, "tarnel-find: " + folderPath + ": is a folder, not a PGN file\n"},
        {utf16, "tarnel-find: " + utf16 + ": UTF-16 text; save it as UTF-8 first\n"},
        {binary, "tarnel-find: " + binary + ": not a text file (NUL bytes)\n"},
        {archive, "tarnel-find: " + archive + ": damaged or cut short: Truncated ZIP file header\n"},
        {bzip2, "tarnel-find: " + bzip2 + ": damaged or cut short: the bzip2 data is damaged\n"},
        {xz, "tarnel-find: " + xz + ": damaged: its name says xz, its first bytes do not\n"},
    };
    if (::geteuid() != 0) {  // root reads any file
        const std::string locked = folder.write("locked.pgn", "[Event \"x\"]\n");
        ::chmod(locked.c_str(), 0);
        cases.push_back({locked, "tarnel-find: " + locked + ": cannot be read: Permission denied\n"});
    }
    // For every case: status 2, exactly this one line on standard error naming the path, and
    // nothing on standard output, even with --count.
    for (const Case& c : cases) {
        const FindRun run = find({"--count", c.path});
        EXPECT_EQ(run.status, 2) << c.path;
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(FindCommand, PgnOutputIsTheSourceGamesByteForByte)
{
    const std::string bytes = readWholeFile(sample());
    pgn_scan::Query query;
    query.texts.push_back(pgn_scan::playerCondition("Carlsen"));
    std::string expected;
    // The expected output comes from the plain model: the byte range (offset, length) of each
    // Carlsen game, cut from the file and joined in file order.
    for (const pgn_scan::GameRecord& g : model::findGames(model::readFile(bytes), query))
        expected += bytes.substr(g.offset, g.length);
    ASSERT_FALSE(expected.empty());

    const FindRun toStdout = find({"--pgn", "--player", "Carlsen", sample()});
    EXPECT_EQ(toStdout.status, 0);
    EXPECT_TRUE(toStdout.out == expected);

    const std::string target = (folder.path() / "carlsen.pgn").string();
    const FindRun toFile = find({"--pgn", "--player", "Carlsen", "-o", target, sample()});
    EXPECT_EQ(toFile.status, 0);
    EXPECT_EQ(toFile.out, "");
    EXPECT_TRUE(readWholeFile(target) == expected);
    // After an -o run, no file whose name holds .tmp- may be left in the folder.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

TEST_F(FindCommand, JsonLinesReadByAJsonParser)
{
    // A one-game file whose Event holds escaped quotes, whose Black holds a tab and whose names
    // hold bytes outside ASCII. It is given before the sample, so its game is at offset 0.
    const std::string latin = folder.write(
        "latin.pgn", "[Event \"Caf\xE9 \\\"Open\\\"\"]\n[White \"L\xE9k\xF3, P\xE9ter\"]\n[Black \"Tab\there\"]\n"
                     "[WhiteElo \"2700\"]\n\n1. e4 1-0\n");
    const std::string json = (folder.path() / "games.json").string();
    const FindRun run = find({"--json", "--ignore-case", "--player", "LEKO", "-o", json, latin, sample()});
    ASSERT_EQ(run.status, 0) << run.err;
    // python3 is installed by scripts/setup.sh.
    const std::string check = "python3 -c 'import json,sys\n"
                              "for line in open(sys.argv[1], encoding=\"utf-8\"):\n"
                              "    g = json.loads(line)\n"
                              "    print(g[\"offset\"], g[\"length\"], g[\"white\"], g[\"event\"], g[\"black\"], "
                              "g[\"whiteElo\"], sep=\"|\")' " +
                              quoted(json) + " >" + quoted(json + ".txt");
    ASSERT_EQ(std::system(check.c_str()), 0);
    // Only the small file's game matches; the sample gives none for LEKO. After parsing, the
    // quotes in Event appear unescaped and Black keeps its tab, which the text form would turn
    // into a blank.
    EXPECT_EQ(readWholeFile(json + ".txt"),
              "0|94|L\xC3\xA9k\xC3\xB3, P\xC3\xA9ter|Caf\xC3\xA9 \"Open\"|Tab\there|2700\n");
}

TEST_F(FindCommand, ALineHoldsOneGameAndNothingATerminalWouldTakeForACommand)
{
    struct Case {
        const char* white;
        const char* shown;
    };
    // Each White value beside the form it must take in a text line: control bytes as \xHH, a
    // carriage return as a blank, a C1 control written in UTF-8 as its second byte only, and valid
    // UTF-8 letters unchanged.
    const Case cases[] = {
        {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
        {"a\rb\x7f", "a b\\x7f"},
        {"C1 \xc2\x9b[1m", "C1 \\x9b[1m"},  // CSI in UTF-8
        {"M\xc3\xbcller \xe2\x80\x9cX\xe2\x80\x9d", "M\xc3\xbcller \xe2\x80\x9cX\xe2\x80\x9d"},
    };
    std::string games;
    std::string expected;
    for (const Case& c : cases) {
        // The line for each game: its offset (the size of the games written before it), an empty
        // date, White as shown, b, an empty result and e. The games have no Date or Result tag,
        // which is why those fields are empty.
        expected += std::to_string(games.size()) + "\t\t" + c.shown + "\tb\t\te\n";
        games += std::string("[Event \"e\"]\n[White \"") + c.white + "\"]\n[Black \"b\"]\n\n1. e4 *\n\n";
    }
    // With a single file the lines start at the offset, with no file name before it.
    EXPECT_EQ(find({folder.write("games.pgn", games)}).out, expected);

    // A member's name in a zip of several PGN files, after the archive's.
    const std::string zip = (folder.path() / "two.zip").string();
    // The first member's name holds an escape byte and a line end; python3's zipfile writes the
    // archive in the folder.
    folder.write("make.py", "import zipfile\nz = zipfile.ZipFile('two.zip', 'w')\n"
                            "z.writestr('a\\x1b[31m\\n.pgn', '[Event \"a\"]\\n\\n1. e4 *\\n')\n"
                            "z.writestr('b.pgn', '[Event \"b\"]\\n\\n1. d4 *\\n')\nz.close()\n");
    ASSERT_EQ(std::system(("cd " + quoted(folder.path().string()) + " && python3 make.py").c_str()), 0);
    // The archive's path, a colon, the member name made visible (the escape as \x1b, the line end
    // as a blank), then a tab and offset 0.
    const std::string label = zip + ":a\\x1b[31m .pgn\t0\t";
    EXPECT_EQ(find({zip}).out.substr(0, label.size()), label);
}

TEST_F(FindCommand, LinesCountsAndLimits)
{
    const FindRun lines = find({"--white", "Carlsen", "--result", "1-0", sample()});
    EXPECT_EQ(lines.status, 0);
    // The first matching game, at byte 6214 of the sample, printed as offset, date, White, Black,
    // result and Event.
    EXPECT_EQ(lines.out.substr(0, lines.out.find('\n') + 1),
              "6214\t2022.01.16\tCarlsen, Magnus\tGiri, Anish\t1-0\t84th Tata Steel Masters\n");

    EXPECT_EQ(find({"--count", "--player", "Carlsen", sample()}).out, "13\n");
    // With two files, each count is prefixed by its file and a colon, even when both are the same
    // file.
    EXPECT_EQ(find({"--count", sample(), sample()}).out, sample() + ":91\n" + sample() + ":91\n");

    const FindRun limited = find({"--limit", "3", sample(), sample()});
    // --limit 3 over two files prints three lines in all.
    EXPECT_EQ(std::count(limited.out.begin(), limited.out.end(), '\n'), 3);
    // The limit counts across files: 91 games from the first, then 9 from the second, 100 in all.
    EXPECT_EQ(find({"--count", "--limit", "100", sample(), sample()}).out, sample() + ":91\n" + sample() + ":9\n");
}

}  // namespace

TEST_F(FindCommand, WritesEveryKindOfOutputPathWithoutLosingTheUsersBytes)
{
    // The shared check gets the tool, a way to build its arguments from the inputs and an output
    // path, and a pair of inputs whose second is missing, so the read error comes after the first
    // file's games.
    testkit::expectEveryOutputPathKeepsTheUsersBytes(
        {TARNEL_TREE_DIR "/tools/tarnel-find",
         [](const std::vector<std::string>& inputs, const std::string& output) {
             std::vector<std::string> args = {"--pgn", "--player", "Carlsen", "-o", output};
             args.insert(args.end(), inputs.begin(), inputs.end());
             return args;
         },
         // A read error after the first file's games were written.
         [](const std::string& input, const std::string& missing) {
             return std::vector<std::string>{input, missing};
         }},
        sample());
}

TEST_F(FindCommand, RefusesToWriteOverAnInputEvenThroughALink)
{
    // A copy of the sample, named once by its own path and once through a relative symbolic link.
    // Zqxj would match nothing, yet each run still ends with status 2 and leaves the copy
    // unchanged.
    const std::string games = folder.write("games.pgn", readWholeFile(sample()));
    std::filesystem::create_symlink("games.pgn", folder.path() / "link.pgn");
    for (const std::string& output : {games, (folder.path() / "link.pgn").string()}) {
        const FindRun run = find({"--pgn", "--player", "Zqxj", "-o", output, sample(), games});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "tarnel-find: " + output + " is also an input; choose another output file\n");
        EXPECT_TRUE(readWholeFile(games) == readWholeFile(sample()));
    }
}

TEST_F(FindCommand, ReadsAPipeInOnePass)
{
    const std::string tool = TARNEL_TREE_DIR "/tools/tarnel-find";
    // The reference: the same query over the sample named as a file.
    const FindRun fromFile = find({"--pgn", "--player", "Carlsen", sample()});
    // Standard input as "-" and as /dev/stdin, and a FIFO a writer fills.
    for (const std::string& path : {std::string("-"), std::string("/dev/stdin")}) {
        testkit::ChildOptions options;
        // The --count run gets the sample as its standard input through runChild. The --pgn run
        // below gets it through cat and a pipe.
        options.input = sample();  // standard input redirected from a file
        const std::string pipeCommand = "cat " + quoted(sample()) + " | " + quoted(tool) + " --pgn --player Carlsen " +
                                        path + " >" + quoted((folder.path() / "out").string());
        EXPECT_EQ(std::system(pipeCommand.c_str()), 0) << path;
        EXPECT_TRUE(readWholeFile((folder.path() / "out").string()) == fromFile.out) << path;
        const testkit::ChildRun count = testkit::runChild(tool, {"--count", path}, options);
        EXPECT_EQ(count.out, "91\n") << path << count.err;
    }
    const std::string fifo = (folder.path() / "fifo").string();
    ::mkfifo(fifo.c_str(), 0600);
    // Opening a FIFO for writing blocks until a reader opens it, so the writer runs in its own
    // thread while the tool is the reader.
    std::thread writer([&] {
        const std::string bytes = readWholeFile(sample());
        std::FILE* f = std::fopen(fifo.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    });
    const testkit::ChildRun viaFifo = testkit::runChild(tool, {"--count", fifo});
    writer.join();
    EXPECT_EQ(viaFifo.status, 0) << viaFifo.err;
    EXPECT_EQ(viaFifo.out, "91\n");
}

TEST_F(FindCommand, CountsGamesWithoutTagsAndKeepsAGameWithAHugeTagWhole)
{
    // Three games with no tag pairs, separated only by blank lines.
    const std::string tagless = folder.write("tagless.pgn", "1. e4 e5 2. Nf3 1-0\n\n1. d4 d5 0-1\n\n1. c4 *\n");
    // Game a has an Annotator value of 1,100,000 bytes, and game b follows it; a count of 2 shows
    // that a was neither split nor merged with b.
    const std::string huge = folder.write("huge.pgn", "[Event \"a\"]\n[Annotator \"" + std::string(1100000, 'x') +
                                                          "\"]\n\n1. e4 1-0\n\n"
                                                          "[Event \"b\"]\n\n1. d4 0-1\n");
    EXPECT_EQ(find({"--count", tagless}).out, "3\n");
    EXPECT_EQ(find({"--count", huge}).out, "2\n");
}

TEST_F(FindCommand, ASignalEndsAWaitOnAPipePromptlyAndLeavesNoTemporaryFile)
{
    for (const int signal : {SIGINT, SIGTERM}) {
        // A fresh folder for each signal, so the file check sees only this run's files.
        TempFolder here;
        const std::string fifo = (here.path() / "games.pgn").string();
        ::mkfifo(fifo.c_str(), 0600);
        const int writer = ::open(fifo.c_str(), O_RDWR);  // holds the pipe open without writing
        testkit::ChildOptions options;
        options.signal = signal;
        options.deadline = std::chrono::seconds(10);
        // The tool blocks on the FIFO, which the writer descriptor holds open with no data. The
        // run must end on the signal before the ten-second deadline.
        const testkit::ChildRun run = testkit::runChild(
            TARNEL_TREE_DIR "/tools/tarnel-find", {"--pgn", "-o", (here.path() / "out.pgn").string(), fifo}, options);
        ::close(writer);
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.status, signal == SIGINT ? 130 : 143) << run.err;  // as a shell tells them
        // Only the FIFO remains: neither out.pgn nor a temporary file beside it.
        EXPECT_EQ(testkit::filesIn(here.path()), std::vector<std::string>{"games.pgn"});
    }
}

TEST_F(FindCommand, ASignalWhileTheNamesAreKeyedEndsTheRunWithNothingWritten)
{
    // Players of one surname and first name told apart by a middle name, in
    // two forms ("Smith, Anna Bakedo", "Anna Bakedo Smith"): each is set
    // beside every other while the players' keys are found, which takes
    // seconds for this file of two megabytes.
    constexpr int kGames = 20000;
    const char consonants[] = "bdfgklmnprstvz", vowels[] = "aeiou";
    std::string games;
    for (int i = 0; i < kGames; ++i) {
        std::string given = "B";
        // given is B followed by vowel-consonant pairs from i in base 70 until it has at least 6
        // letters, so 7 letters: i = 0 gives Bababab and i = 1 gives Bebabab.
        for (int n = i; given.size() < 6; n /= 70)
            given += std::string(1, vowels[n % 5]) + consonants[n / 5 % 14];
        // Each game puts one player in both forms: White "Smith, Anna given" against Black "Anna
        // given Smith".
        games += "[White \"Smith, Anna " + given + "\"]\n[Black \"Anna " + given +
                 " Smith\"]\n[Result \"1-0\"]\n\n1. e4 1-0\n\n";
    }
    const std::string file = folder.write("games.pgn", games);
    const std::filesystem::path canonical = std::filesystem::canonical(file);
    // The scan is over once the whole file has been read and closed: the keys are being found.
    const auto scanned = [&](int pid) {
        const std::string proc = "/proc/" + std::to_string(pid);
        std::ifstream io(proc + "/io");
        std::string field;
        std::uint64_t bytesRead = 0;
        // Reads name-value pairs from /proc/PID/io until rchar, the number of bytes the process
        // has read so far.
        while (io >> field >> bytesRead && field != "rchar:") {
        }
        std::error_code error;
        if (bytesRead < games.size())
            return false;
        // The scan is still going while any of the child's descriptors points at the file. If
        // /proc/PID/fd cannot be listed, error is set and the check returns false.
        for (const auto& open : std::filesystem::directory_iterator(proc + "/fd", error))
            if (std::filesystem::read_symlink(open, error) == canonical)
                return false;
        return !error;
    };
    const struct {
        std::vector<std::string> args;
        int signal;
    } cases[] = {{{"--players"}, SIGINT}, {{"--unique", "--count"}, SIGTERM}};
    for (const auto& c : cases) {
        int pid = 0;
        testkit::ChildOptions options;
        options.signal = c.signal;
        options.deadline = std::chrono::seconds(10);
        options.started = [&](int child) { pid = child; };
        // The signal waits until scanned reports the file fully read and closed, so it arrives
        // while the keys are being found.
        options.signalWhen = [&] { return scanned(pid); };
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", (folder.path() / "out.txt").string(), file});
        const testkit::ChildRun run = testkit::runChild(TARNEL_TREE_DIR "/tools/tarnel-find", args, options);
        EXPECT_FALSE(run.timedOut) << c.args.front();
        EXPECT_EQ(run.status, c.signal == SIGINT ? 130 : 143) << c.args.front() << run.err;
        // Nothing but the input remains: neither out.txt nor a temporary file was left.
        EXPECT_EQ(testkit::filesIn(folder.path()), std::vector<std::string>{"games.pgn"}) << c.args.front();
    }
}

TEST_F(FindCommand, NamesAsFilesSpellThemAndPatterns)
{
    std::string games;
    for (const char* white : {"Kasparov, Garry", "Kasparov, G.", "Kasparov,G", "Kasparov G", "Garry Kasparov",
                              "Kasparov, Sergey", "Karpov, Anatoly"})
        games += std::string("[Event \"e\"]\n[White \"") + white + "\"]\n[Black \"X\"]\n\n1. e4 *\n\n";
    const std::string file = folder.write("names.pgn", games);
    struct Case {
        std::vector<std::string> args;
        const char* count;
    };
    // Traced over the seven names: the prefix Kasparov matches the four "Kasparov, ..."/"Kasparov
    // G" forms and "Kasparov, Sergey" (5); --name adds "Garry Kasparov" (6). K*ov as a prefix adds
    // Karpov but drops "Garry Kasparov" (6). "?asparov, ?" keeps the three with a comma and a
    // space, and "*, G*" exactly matches "Kasparov, Garry" and "Kasparov, G." (2).
    const Case cases[] = {
        {{"--white", "Kasparov"}, "5\n"},
        {{"--name", "--white", "Kasparov"}, "6\n"},
        {{"--name", "--white", "Kasparov, G"}, "5\n"},
        {{"--name", "--player", "Garry Kasparov"}, "5\n"},
        {{"--name", "--exact", "--white", "Kaspar"}, "0\n"},
        {{"--white", "K*ov"}, "6\n"},  // as a prefix: what starts so
        {{"--exact", "--white", "K*ov"}, "0\n"},
        {{"--white", "?asparov, ?"}, "3\n"},
        {{"--contains", "--white", "rov, G"}, "2\n"},
        {{"--exact", "--white", "*, G*"}, "2\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--count"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back(file);
        EXPECT_EQ(find(args).out, c.count) << c.args.back();
    }
}

TEST_F(FindCommand, ADosCodePageFileIsReadWithItsLettersAndFoundByThem)
{
    // Code page 437, as collections made on DOS are: "ä" 0x84, "é" 0x82, "ü" 0x81.
    const std::string file = folder.write("dos.pgn", "[Event \"Bundesliga\"]\n[White \"Sch\x84"
                                                     "fer, Hans\"]\n"
                                                     "[Black \"Ren\x82 M\x81ller\"]\n[Result \"1-0\"]\n\n1. e4 1-0\n");
    struct Case {
        std::vector<std::string> args;
        const char* white;  // in the JSON line; nothing found when empty
    };
    // The file's bytes are read as code page 437 unless --encoding names another; with cp1252 the
    // same bytes read as other letters, and only a query spelled in those letters finds the game.
    const Case cases[] = {
        {{"--player", "Schäfer"}, "Schäfer, Hans"},
        {{"--black", "René Mü"}, "Schäfer, Hans"},
        {{"--player", "schafer", "--ignore-case"}, "Schäfer, Hans"},
        {{"--player", "Sch„fer"}, ""},
        // Told otherwise, the file reads as the user says.
        {{"--encoding", "cp1252", "--player", "Sch„fer"}, "Sch„fer, Hans"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--json", file});
        const FindRun run = find(args);
        SCOPED_TRACE(args.front() + " " + args[1]);
        // An empty expectation means no game was found, so nothing at all was printed.
        if (*c.white)
            EXPECT_NE(run.out.find(std::string("\"white\":\"") + c.white + "\""), std::string::npos) << run.out;
        else
            EXPECT_EQ(run.out, "");
    }
}

TEST(FindStandardInput, IsReadAsItComesWhateverTheFolderHolds)
{
    const std::string tool = TARNEL_TREE_DIR "/tools/tarnel-find";
    TempFolder folder;
    const std::string games = testkit::sourceFile("carlsen.pgn");
    // A file named "-" in the working folder is not standard input.
    std::filesystem::copy_file(testkit::sourceFile("capablanca.pgn"), folder.path() / "-");
    // For each output form: run from a folder that holds a file named "-" with other games,
    // standard input must still be what is read, giving exactly the output of the same run on the
    // Carlsen file named directly.
    for (const char* output : {"--pgn", "--count", "--unique"}) {
        testkit::ChildOptions redirected;
        redirected.input = games;
        const testkit::ChildRun run = testkit::runChild(
            "/bin/sh",
            {"-c", "cd '" + folder.path().string() + "' && exec '" + tool + "' " + output + " --player Carlsen -"},
            redirected);
        const testkit::ChildRun expected = testkit::runChild(tool, {output, "--player", "Carlsen", games});
        EXPECT_EQ(run.status, 0) << output << run.err;
        // An empty reference would let two empty outputs pass as equal.
        EXPECT_FALSE(expected.out.empty());
        EXPECT_EQ(run.out, expected.out) << output;
    }
}
