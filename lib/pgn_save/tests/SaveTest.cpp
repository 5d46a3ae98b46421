// Games saved into files: every other byte kept, in the file's encoding and
// line ends (the expected bytes made by the C library's iconv), at the places
// a scan lists; saves refused when the file is not the one read; the file's
// mode and names kept.
#include "lib/pgn_save/Save.h"
#include "lib/pgn_save/FileLayout.h"
#include "lib/pgn_scan/PgnScan.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pgn_save {

namespace {

namespace fs = std::filesystem;
using pgn_text::Encoding;

// The three games of each file, in UTF-8 with LF; the last ends without a line end.
const std::string kFirst = "[Event \"Zürich\"]\n[White \"Nüss\"]\n\n1. e4 e5 2. Nf3 1-0\n\n";
// Two blank lines follow this game, so a replacement of it must keep the extra one: what lies
// between a game's text and the next game is not part of the text written.
const std::string kSecond = "[Event \"Köln\"]\n[White \"Réti\"]\n\n1. d4 {début} d5 0-1\n\n\n";  // two blank lines
const std::string kThird = "[Event \"Århus\"]\n[White \"Lékó\"]\n\n1. c4 1/2-1/2";
// The game saved, as chess::writeGame ends it: a blank line after it.
const std::string kSaved = "[Event \"Düsseldorf\"]\n[White \"Sämisch\"]\n\n1. e4 {à la} c5 *\n\n";

// The same layout named twice: once for iconv, which makes the expected bytes, and once as the
// FileLayout the code under test should detect and write.
struct Layout {
    const char* iconvName;
    FileLayout layout;
};

// Each of three encodings with LF and with CR LF; index 0 is UTF-8 with LF and index 4 is CP437
// with LF, which later tests pick by index.
const Layout kLayouts[] = {
    {"UTF-8", {Encoding::Utf8, false}},   {"UTF-8", {Encoding::Utf8, true}},   {"CP1252", {Encoding::Cp1252, false}},
    {"CP1252", {Encoding::Cp1252, true}}, {"CP437", {Encoding::Cp437, false}}, {"CP437", {Encoding::Cp437, true}},
};

// The file's bytes for UTF-8 text with LF, made apart from the code under test.
std::string inLayout(const std::string& utf8, const Layout& layout)
{
    // Line ends are changed before the encoding, on the UTF-8 text, so a CR is added before each
    // LF whatever the target encoding.
    std::string text;
    for (char c : utf8) {
        if (c == '\n' && layout.layout.crlf)
            text += '\r';
        text += c;
    }
    // iconv_open takes the target encoding first and the source second: from UTF-8 into the
    // layout's encoding.
    iconv_t conversion = ::iconv_open(layout.iconvName, "UTF-8");
    EXPECT_NE(conversion, iconv_t(-1)) << layout.iconvName;
    // Four bytes of room per input byte is more than any of these targets needs; a single-byte
    // encoding needs at most one byte per input byte.
    std::string out(text.size() * 4, '\0');
    char* in = text.data();
    std::size_t inLeft = text.size();
    char* to = out.data();
    std::size_t outLeft = out.size();
    // iconv gives size_t(-1) when a character has no place in the target, which would make the
    // expected bytes unusable, so the test fails here.
    EXPECT_NE(::iconv(conversion, &in, &inLeft, &to, &outLeft), std::size_t(-1)) << utf8;
    ::iconv_close(conversion);
    // outLeft is the unused tail of the buffer: for a 28-byte buffer with 22 left, the converted
    // text is its first 6 bytes.
    out.resize(out.size() - outLeft);
    return out;
}

std::string nameOf(const Layout& layout)
{
    return std::string(layout.iconvName) + (layout.layout.crlf ? " CR LF" : " LF");
}

std::vector<pgn_scan::GameRecord> gamesOf(const std::string& path)
{
    std::vector<pgn_scan::GameRecord> games;
    pgn_scan::scanFile(path, {}, [&](const pgn_scan::GameRecord& game) { games.push_back(game); });
    return games;
}

std::string bytesAt(const std::string& text, const pgn_scan::GameRecord& game)
{
    return text.substr(std::size_t(game.offset), std::size_t(game.length));
}

// The names a folder holds: no temporary file may be left.
std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The bytes and identity are read just before the save, so the file is the one read and only a
// real failure gives an error.
SaveResult replaceAt(const std::string& path, const pgn_scan::GameRecord& game, const std::string& game2)
{
    const std::string text = readWholeFile(path);
    return replaceGame(path, sys::statusOf(path).identity, game.offset, game.length, bytesAt(text, game), game2);
}

}  // namespace

TEST(Save, TheGameReplacedAndEveryOtherByteKeptInEachLayout)
{
    for (const Layout& layout : kLayouts) {
        // The middle game: the two blank lines after it stay; the last game: still no line end after it.
        for (const int replaced : {1, 2}) {
            SCOPED_TRACE(nameOf(layout) + ", game " + std::to_string(replaced + 1));
            TempFolder folder;
            const std::string original = inLayout(kFirst + kSecond + kThird, layout);
            const std::string path = folder.write("games.pgn", original);
            EXPECT_EQ(layoutOf(original).encoding, layout.layout.encoding);
            EXPECT_EQ(layoutOf(original).crlf, layout.layout.crlf);

            const std::vector<pgn_scan::GameRecord> games = gamesOf(path);
            ASSERT_EQ(games.size(), 3u);
            const SaveResult result = replaceAt(path, games[std::size_t(replaced)], kSaved);
            ASSERT_EQ(result.error, "");
            // kSaved without its closing blank line: the file keeps the old game's trailing bytes,
            // so the second game is followed by kSecond's three LFs and the last game by nothing.
            const std::string savedGame = kSaved.substr(0, kSaved.size() - 2);
            const std::string expected =
                inLayout(replaced == 1 ? kFirst + savedGame + "\n\n\n" + kThird : kFirst + kSecond + savedGame, layout);
            EXPECT_EQ(readWholeFile(path), expected);
            // Only one game changed, so the shift is the difference in file size.
            EXPECT_EQ(result.shift, std::int64_t(expected.size()) - std::int64_t(original.size()));
            EXPECT_EQ(result.identity, sys::statusOf(path).identity);
            // A temporary file left beside it would show here as a second name.
            EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"games.pgn"});
            // The scan lists the new game where the old one was, the others where the shift puts them.
            const std::vector<pgn_scan::GameRecord> after = gamesOf(path);
            ASSERT_EQ(after.size(), 3u);
            EXPECT_EQ(after[std::size_t(replaced)].white, "Sämisch");
            // The new game starts where the old one did; its length grows by the shift, since the
            // scan's game length takes in the kept blank lines.
            EXPECT_EQ(after[std::size_t(replaced)].offset, games[std::size_t(replaced)].offset);
            EXPECT_EQ(after[std::size_t(replaced)].length,
                      std::uint64_t(std::int64_t(games[std::size_t(replaced)].length) + result.shift));
        }
    }
}

TEST(Save, NothingWrittenUnlessTheFileIsTheOneRead)
{
    struct Case {
        const char* name;
        const char* fileName;
        std::string game;
        // Changes the file after it was read; its bytes then are what must stay.
        std::function<void(const std::string& path)> change;
        bool changedUnderUs;
        const char* error;  // a part of the error
    };
    // Restores the access and modification times taken before the change, so a change that keeps
    // the size looks, by size and time, like the file that was read.
    const auto keepTime = [](const std::string& path, const std::function<void()>& change) {
        struct stat before {};
        ::stat(path.c_str(), &before);
        change();
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    };
    // Opened for reading and writing, the file is not truncated: only the bytes at `at` are
    // replaced.
    const auto overwrite = [](const std::string& path, std::size_t at, const std::string& bytes) {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(std::streamoff(at));
        file.write(bytes.data(), std::streamsize(bytes.size()));
    };
    const Case cases[] = {
        {"a game added to the file", "games.pgn", kSaved,
         [](const std::string& path) { std::ofstream(path, std::ios::app) << "\n\n[Event \"x\"]\n\n*\n"; }, true,
         "has changed since the game was read"},
        {"the file written again, as long as it was", "games.pgn", kSaved,
         [&](const std::string& path) {
             ::usleep(10000);
             // Byte 0 is already '[', so the bytes stay the same; only the write itself, 10 ms
             // after the read, tells the file apart from the one read.
             overwrite(path, 0, "[");
         },
         true, "has changed"},
        {"the game's bytes changed, size and time kept", "games.pgn", kSaved,
         [&](const std::string& path) {
             // Two bytes into the second game, the same length and times, so only a comparison of
             // the game's bytes with the ones read can notice.
             keepTime(path, [&] { overwrite(path, inLayout(kFirst, kLayouts[4]).size() + 2, "X"); });
         },
         true, "has changed"},
        {"another file moved over it", "games.pgn", kSaved,
         [](const std::string& path) {
             // The same bytes under the same name, but the name now points at another file.
             std::ofstream(path + ".new", std::ios::binary) << readWholeFile(path);
             fs::rename(path + ".new", path);
         },
         true, "has changed"},
        {"a character the file's encoding lacks", "games.pgn", "[Event \"Łódź\"]\n\n*\n\n", [](const std::string&) {},
         false, "\"Ł\" (U+0141) cannot be written in cp437"},
        {"a compressed file, by its first bytes", "games.pgn", kSaved,
         [&](const std::string& path) {
             // The first two bytes become gzip's signature while the times stay, and the save is
             // expected to be refused as compressed, with changedUnderUs left false.
             keepTime(path, [&] {
                 std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
                 file.write("\x1f\x8b", 2);
             });
         },
         false, "is compressed (gzip)"},
        {"a compressed file, by its name", "games.pgn.zst", kSaved, [](const std::string&) {}, false,
         "is compressed (zstd)"},
    };
    // CP437 lacks the character of the "Łódź" case, which is why that case expects a refusal.
    const Layout& cp437 = kLayouts[4];
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TempFolder folder;
        const std::string path = folder.write(test.fileName, inLayout(kFirst + kSecond + kThird, cp437));
        const std::string text = readWholeFile(path);
        const std::vector<pgn_scan::GameRecord> games = gamesOf(path);
        ASSERT_EQ(games.size(), 3u);
        const sys::FileIdentity read = sys::statusOf(path).identity;
        test.change(path);
        // What the file holds after the change; a refused save must leave exactly these bytes.
        const std::string changed = readWholeFile(path);
        const SaveResult result =
            replaceGame(path, read, games[1].offset, games[1].length, bytesAt(text, games[1]), test.game);
        EXPECT_EQ(result.changedUnderUs, test.changedUnderUs);
        EXPECT_NE(result.error.find(test.error), std::string::npos) << result.error;
        EXPECT_EQ(readWholeFile(path), changed);
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{test.fileName});
    }
    // Nor is a compressed file added to, or made.
    TempFolder folder;
    // The name alone is enough to refuse: the file does not exist, and none is made.
    const SaveResult result = appendGame((folder.path() / "new.pgn.gz").string(), kSaved);
    EXPECT_NE(result.error.find("is compressed (gzip)"), std::string::npos) << result.error;
    EXPECT_TRUE(namesIn(folder.path()).empty());
}

TEST(Save, AGameAddedAtTheEndAfterABlankLine)
{
    struct Case {
        const char* name;
        const char* file;  // nullptr: no file there
        const char* game;
        const char* expected;
    };
    const char* game = "[Event \"E\"]\n\n*\n\n";
    // These cases show the blank-line rule: after "1-0", two LFs are added; after "1-0\n", one;
    // after "1-0\n\n", none; a CR LF file gets CR LF throughout.
    const Case cases[] = {
        {"no file", nullptr, game, "[Event \"E\"]\n\n*\n\n"},
        {"an empty file", "", game, "[Event \"E\"]\n\n*\n\n"},
        {"no line end at the end", "[Event \"A\"]\n\n1-0", game, "[Event \"A\"]\n\n1-0\n\n[Event \"E\"]\n\n*\n\n"},
        {"one line end", "[Event \"A\"]\n\n1-0\n", game, "[Event \"A\"]\n\n1-0\n\n[Event \"E\"]\n\n*\n\n"},
        {"a blank line already", "[Event \"A\"]\n\n1-0\n\n", game, "[Event \"A\"]\n\n1-0\n\n[Event \"E\"]\n\n*\n\n"},
        {"CR LF, no line end at the end", "[Event \"A\"]\r\n\r\n1-0", game,
         "[Event \"A\"]\r\n\r\n1-0\r\n\r\n[Event \"E\"]\r\n\r\n*\r\n\r\n"},
        {"cp1252", "[Event \"M\xfcnchen\"]\n\n1-0\n", "[Event \"É\"]\n\n*\n\n",
         "[Event \"M\xfcnchen\"]\n\n1-0\n\n[Event \"\xc9\"]\n\n*\n\n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TempFolder folder;
        // A null file means the name is only made into a path, so appendGame must create the file.
        const std::string path =
            test.file ? folder.write("games.pgn", test.file) : (folder.path() / "games.pgn").string();
        const SaveResult result = appendGame(path, test.game);
        ASSERT_EQ(result.error, "");
        EXPECT_EQ(readWholeFile(path), test.expected);
        EXPECT_EQ(result.identity, sys::statusOf(path).identity);
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"games.pgn"});
    }
}

TEST(Save, TheFileKeepsItsModeAndItsNames)
{
    const Layout& utf8 = kLayouts[0];
    const std::string original = inLayout(kFirst + kSecond + kThird, utf8);
    // The expected text after the second game is replaced: its three trailing LFs kept.
    const std::string expected = inLayout(kFirst + kSaved.substr(0, kSaved.size() - 2) + "\n\n\n" + kThird, utf8);
    TempFolder folder;
    const std::string file = folder.write("games.pgn", original);
    fs::permissions(file, fs::perms(0640));
    // A symbolic link is written through: the link stays, its file changes and keeps its mode.
    const std::string link = (folder.path() / "link.pgn").string();
    // The link's target is relative, so it resolves inside the same folder.
    fs::create_symlink("games.pgn", link);
    ASSERT_EQ(replaceAt(link, gamesOf(link)[1], kSaved).error, "");
    // The rename went to the file the link names, so the link itself is still a link.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readWholeFile(file), expected);
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640));
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"games.pgn", "link.pgn"}));

    // A file of two names is written in place: both names still name it.
    fs::remove(link);
    // Writing into the existing file keeps its 0640 mode, and the original text is back before the
    // hard-link part.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << original;
    const std::string other = (folder.path() / "other.pgn").string();
    fs::create_hard_link(file, other);
    const auto inode = sys::statusOf(file).identity.inode;
    // The first save makes the file shorter, so an in-place write must leave no old bytes at its
    // end; the second brings it to the expected text.
    for (const std::string& shorter : {std::string("[Event \"E\"]\n\n*\n\n"), kSaved}) {
        const SaveResult result = replaceAt(other, gamesOf(other)[1], shorter);
        ASSERT_EQ(result.error, "");
        // The same inode means the file was written in place, not replaced by a renamed one.
        EXPECT_EQ(result.identity.inode, inode);
    }
    EXPECT_EQ(readWholeFile(file), expected);
    // A rename would have left the two names naming different files.
    EXPECT_EQ(fs::hard_link_count(file), 2u);
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640));
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"games.pgn", "other.pgn"}));
}

}  // namespace pgn_save
