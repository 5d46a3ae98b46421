// Files as they are published: each compressed form gives the games, texts and
// offsets of the plain file, made here by the formats' own tools, whatever
// its lines' lengths; a damaged archive says so after every game before the
// damage; a zip is read whatever its names' encoding and the locale.
#include "lib/pgn_scan/ScanLimits.h"
#include "lib/pgn_scan/tests/ScanCollect.h"
#include "testing/ChildRun.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <regex>

namespace {

const std::string kTool = TARNEL_TREE_DIR "/tools/tarnel-find";

std::string run(const std::vector<std::string>& args)
{
    const testkit::ChildRun result = testkit::runChild(kTool, args);
    EXPECT_EQ(result.status, 0) << result.err;
    return result.out;
}

// The JSON lines without the fields that name the file.
std::string withoutFileNames(const std::string& json)
{
    return std::regex_replace(json, std::regex(R"(\{"file":"[^"]*",("compressed":"[a-z0-9]+",)?)"), "{");
}

bool shell(const std::string& command)
{
    return std::system(command.c_str()) == 0;
}

// A scan's games, one line each: where they lie and who played.
std::string gamesOf(const Collected& scan)
{
    std::string lines;
    for (const pgn_scan::GameRecord& g : scan.games)
        lines += std::to_string(g.offset) + " " + std::to_string(g.length) + " " + g.white + " - " + g.black + "\n";
    return lines;
}

}  // namespace

TEST(CompressedFiles, EachFormatGivesThePlainFilesGamesTextsAndOffsets)
{
    TempFolder folder;
    const std::string plain = (folder.path() / "games.pgn").string();
    std::filesystem::copy_file(TARNEL_TESTDATA_DIR "/sources/london1851.pgn", plain);
    const std::string dir = folder.path().string();
    const std::pair<const char*, const char*> forms[] = {
        {"games.pgn.gz", "gzip -k games.pgn"},
        {"games.pgn.bz2", "bzip2 -k games.pgn"},
        {"games.pgn.xz", "xz -k games.pgn"},
        {"games.pgn.zst", "zstd -q games.pgn"},
        {"games.zip", "python3 -c \"import zipfile; zipfile.ZipFile('games.zip', 'w', zipfile.ZIP_DEFLATED)"
                      ".write('games.pgn')\""},
        {"renamed.dat", "gzip -c games.pgn > renamed.dat"},  // known by its first bytes, not its name
    };
    const std::string json = withoutFileNames(run({"--json", plain}));
    const std::string pgn = run({"--player", "Staunton", "--pgn", plain});
    ASSERT_GT(json.size(), 1000u);
    for (const auto& [name, make] : forms) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(shell("cd '" + dir + "' && " + make)) << make;
        const std::string file = dir + "/" + name;
        EXPECT_EQ(withoutFileNames(run({"--json", file})), json);
        EXPECT_EQ(run({"--player", "Staunton", "--pgn", file}), pgn);
        EXPECT_NE(run({"--json", "--limit", "1", file}).find("\"compressed\":"), std::string::npos);
    }
}

TEST(CompressedFiles, LinesAcrossTheDecompressorsChunksAreReadAsInThePlainFile)
{
    // Comments from a few bytes to twice the 128 KiB the decompressor hands
    // over at once, on one line or on many, so that tag lines, line ends and
    // long lines fall anywhere about its chunks; some look like tag lines
    // wherever a long line is cut, which only the start of a line may be.
    std::mt19937 random(5);
    std::string text;
    for (int game = 0; game < 60; ++game) {
        text += "[Event \"e" + std::to_string(game) + "\"]\n[White \"w\"]\n[Black \"b\"]\n\n1. e4 {";
        const std::size_t length = std::size_t(1) << (random() % 19);
        for (std::size_t i = 0; i < length; ++i)
            text += game % 3 == 0 && i % 97 == 96 ? '\n' : game % 3 == 1 ? "[Event \"z\"]"[i % 11] : 'x';
        text += "} e5 *\n\n";
    }
    // A long line cut where a chunk ends, its rest looking like a tag line of its own.
    const std::size_t cut = (text.size() / (128 << 10) + 2) * (128 << 10);
    text += "[Event \"last\"]\n\n1. e4 {";
    text += std::string(cut - text.size(), 'x') + "[Event \"z\"]\n} *\n";
    TempFolder folder;
    const std::string plain = folder.write("long.pgn", text);
    ASSERT_TRUE(shell("cd '" + folder.path().string() + "' && zstd -q long.pgn && gzip -k long.pgn"));
    const auto scan = [](const std::string& path, std::size_t maxLine) {
        pgn_scan::ScanOptions options;
        options.captureText = true;
        std::string games;
        pgn_scan::scanFileWithLimits(
            path, {},
            [&](const pgn_scan::GameRecord& g) {
                games += std::to_string(g.offset) + " " + std::to_string(g.length) + " " + g.event + " text " +
                         std::to_string(std::hash<std::string>{}(g.text)) + "\n";
            },
            options, 512 << 10, maxLine);
        return games;
    };
    // Lines within a line's limit carried over a chunk's end; lines beyond it passed on in pieces.
    for (const std::size_t maxLine : {std::size_t(1) << 20, std::size_t(200000), std::size_t(1000)}) {
        SCOPED_TRACE(maxLine);
        const std::string expected = scan(plain, maxLine);
        ASSERT_NE(expected.find(" last "), std::string::npos);
        EXPECT_EQ(scan(plain + ".zst", maxLine), expected);
        EXPECT_EQ(scan(plain + ".gz", maxLine), expected);
    }
}

TEST(CompressedFiles, AZipsPgnMembersAreReadInOrderAndADamagedFileSaysSo)
{
    TempFolder folder;
    const std::string dir = folder.path().string();
    folder.write("a.pgn", "[Event \"a\"]\n\n1. e4 *");  // no line end at its end
    folder.write("b.pgn", "[Event \"b\"]\n\n1. d4 *\n");
    folder.write("notes.txt", "[Event \"not a game\"]\n");
    ASSERT_TRUE(shell("cd '" + dir +
                      "' && python3 -c \"import zipfile; z = zipfile.ZipFile('both.zip', 'w'); "
                      "[z.write(n) for n in ('a.pgn', 'notes.txt', 'b.pgn')]\""));
    const std::string lines = run({dir + "/both.zip"});
    EXPECT_NE(lines.find("\ta\n"), std::string::npos) << lines;
    EXPECT_LT(lines.find("\ta\n"), lines.find("\tb\n"));
    EXPECT_EQ(lines.find("not a game"), std::string::npos);
    // Each game named by its file in the archive, in lines and in JSON.
    EXPECT_NE(lines.find(dir + "/both.zip:a.pgn\t"), std::string::npos) << lines;
    EXPECT_NE(lines.find(dir + "/both.zip:b.pgn\t"), std::string::npos) << lines;
    EXPECT_NE(run({"--json", dir + "/both.zip"}).find("\"member\":\"b.pgn\""), std::string::npos);

    // A file cut short: the games before the cut are reported, then one line naming the file.
    std::string games;
    for (int i = 0; i < 20000; ++i)
        games += "[Event \"e" + std::to_string(i) + "\"]\n[White \"w\"]\n[Black \"b\"]\n\n1. e4 e5 2. Nf3 Nc6 1-0\n\n";
    folder.write("many.pgn", games);
    ASSERT_TRUE(
        shell("cd '" + dir +
              "' && gzip -k many.pgn && head -c $(( $(stat -c %s many.pgn.gz) / 2 )) many.pgn.gz > cut.pgn.gz"));
    const testkit::ChildRun cut = testkit::runChild(kTool, {dir + "/cut.pgn.gz"});
    EXPECT_EQ(cut.status, 2);
    EXPECT_NE(cut.out.find("\te0\n"), std::string::npos);
    EXPECT_TRUE(cut.err.rfind("tarnel-find: " + dir + "/cut.pgn.gz: damaged or cut short", 0) == 0) << cut.err;
    EXPECT_EQ(std::count(cut.err.begin(), cut.err.end(), '\n'), 1);
}

TEST(CompressedFiles, EveryGameBeforeADamageIsReportedThenTheDamageOnce)
{
    TempFolder folder;
    const std::string dir = folder.path().string();
    std::filesystem::copy_file(TARNEL_TESTDATA_DIR "/sources/london1851.pgn", folder.path() / "games.pgn");
    ASSERT_TRUE(
        shell("cd '" + dir + "' && head -c 50000 games.pgn > first.pgn && tail -c +50001 games.pgn > rest.pgn"));
    struct Case {
        const char* name;
        const char* make;
        const char* readable;  // the plain text the file holds before its damage
        const char* error;     // how its message starts after the file's name; no message when empty
    };
    const Case cases[] = {
        // One byte short: the text is whole, the check after it is not.
        {"cut.gz", "gzip -c games.pgn | head -c -1", "games.pgn", "damaged or cut short: the gzip data ends early"},
        {"cut.zst", "zstd -q -c games.pgn | head -c -1", "games.pgn", "damaged or cut short: the zstd data ends early"},
        {"cut.bz2", "bzip2 -c games.pgn | head -c -1", "games.pgn", "damaged or cut short: the bzip2 data ends early"},
        {"cut.xz", "xz -c games.pgn | head -c -1", "games.pgn", "damaged or cut short: the xz data ends early"},
        // Zeros after the last member, which gzip -dc takes; other bytes between two members.
        {"padded.gz", "gzip -c games.pgn; head -c 1000 /dev/zero", "games.pgn", ""},
        {"garbage.gz", "gzip -c first.pgn; echo garbage; gzip -c rest.pgn", "first.pgn",
         "damaged or cut short: what follows a member"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/" + c.name;
        ASSERT_TRUE(shell("cd '" + dir + "' && (" + c.make + ") > " + c.name));
        const Collected expected = collect(dir + "/" + c.readable);
        ASSERT_GT(expected.games.size(), 20u);
        const Collected got = collect(path);
        EXPECT_EQ(gamesOf(got), gamesOf(expected));
        // The explorer keeps the games of a file read in part and says once why.
        EXPECT_EQ(got.result.incomplete, *c.error != 0);
        EXPECT_EQ(got.result.error.rfind(path + ": " + c.error, 0), *c.error ? 0u : std::string::npos)
            << got.result.error;
    }
}

TEST(CompressedFiles, AZipIsReadWhateverItsNamesAndTheLocaleAndAnEncryptedMemberIsNamed)
{
    TempFolder folder;
    const std::string dir = folder.path().string();
    // A non-ASCII name is stored in UTF-8, and flagged so; the middle member
    // is flagged encrypted, in its local header and its central record.
    folder.write("make.py", R"py(import zipfile
z = zipfile.ZipFile('mixed.zip', 'w')
for name, event in (('Schäfer.pgn', 'a'), ('locked.pgn', 'x'), ('b.pgn', 'b')):
    z.writestr(name, '[Event "%s"]\n\n1. e4 *\n' % event)
z.close()
zip = zipfile.ZipFile('mixed.zip')
data = bytearray(open('mixed.zip', 'rb').read())
data[zip.getinfo('locked.pgn').header_offset + 6] |= 1
data[data.index(b'locked.pgn', zip.start_dir) - 46 + 8] |= 1
open('mixed.zip', 'wb').write(data)
)py");
    // Read as from a shell whose locale knows no UTF-8.
    ASSERT_TRUE(shell("cd '" + dir + "' && python3 make.py && LC_ALL=C LANG=C '" + kTool +
                      "' --json mixed.zip > out 2> err; echo $? > status"));
    const std::string out = readWholeFile(dir + "/out");
    EXPECT_NE(out.find("\"member\":\"Schäfer.pgn\",\"offset\":0,"), std::string::npos) << out;
    EXPECT_NE(out.find("\"member\":\"b.pgn\""), std::string::npos) << out;
    EXPECT_EQ(out.find("\"event\":\"x\""), std::string::npos) << out;
    EXPECT_EQ(readWholeFile(dir + "/err"), "tarnel-find: mixed.zip: locked.pgn: encrypted; not read\n");
    EXPECT_EQ(readWholeFile(dir + "/status"), "2\n");
}
