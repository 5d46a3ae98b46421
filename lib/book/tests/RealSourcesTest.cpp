// Real PGN files of every encoding and line-end style become databases the
// real search reads whole: one offset per source game, no error.

#include "lib/book/BookBuilder.h"
#include "lib/book/BookCheck.h"
#include "lib/book/tests/SearchTree.h"
#include "testing/TestData.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace {

const std::string kSources = testkit::testDataFile("sources/");

struct Source {
    const char* file;
    std::size_t games;
};

// Game counts as published with the files.
const Source kSourceFiles[] = {
    {"gnuchess_book_1.02_sample.pgn", 9765},  // UTF-8, LF, eight tags only
    {"twic0920.pgn", 2245},                   // UTF-8 (NBSP), LF, Elo tags before ECO
    {"carlsen.pgn", 1782},                    // ASCII, CR LF
    {"vanreek_world_matches.pgn", 580},       // CR LF, comments, variations, FEN
    {"vanreek_dortmund.pgn", 347},            // Latin-1, CR LF
    {"bilbao2010_shirov_carlsen.pgn", 1},
    {"capablanca.pgn", 597},
    {"london1851.pgn", 251},
    {"tata_steel_masters2022.pgn", 91},  // LF; a forfeit without moves or ECO
    {"world_championship1886.pgn", 20},
    {"tarrasch7games.pgn", 7},
    {"kasparov_deep_blue1997.pgn", 6},
    {"nepomniachtchi_ding2023_game1.pgn", 1},  // no ECO tag
    {"anastasian_lewis2016.pgn", 1},
    {"molinari_bordais1979.pgn", 1},
    {"pychess_mate_in_2.pgn", 166},  // Latin-1, LF, FEN, no ECO
};

std::size_t build(book::BuildOptions options, const std::vector<std::string>& inputs, const std::string& output)
{
    options.inputs = inputs;
    options.output = output;
    std::ostringstream messages;
    book::BookBuilder builder(options, messages);
    EXPECT_TRUE(builder.run()) << messages.str();
    return builder.stats().gamesWritten;
}

void expectSearchReadsAll(const SearchTree& tree, std::size_t games, const std::string& what)
{
    const book::CheckResult check = book::checkBook(tree.databasePath());
    EXPECT_TRUE(check.ok()) << what;
    EXPECT_EQ(check.games, games) << what;
    const SearchRun run = tree.collectAll();
    EXPECT_EQ(run.error, 0) << what;
    ASSERT_EQ(run.offsets.size(), games) << what;
    EXPECT_EQ(run.offsets.front(), 0) << what;
}

TEST(RealSources, EveryFileBecomesADatabaseTheSearchReadsWhole)
{
    for (const Source& source : kSourceFiles) {
        SearchTree tree;
        EXPECT_EQ(build({}, {kSources + source.file}, tree.databasePath()), source.games) << source.file;
        expectSearchReadsAll(tree, source.games, source.file);
    }
}

TEST(RealSources, TheWholeFolderWithLfLineEndsInLatin1)
{
    std::size_t total = 0;
    for (const Source& source : kSourceFiles)
        total += source.games;
    SearchTree tree;
    book::BuildOptions options;
    options.lineEnd = "\n";
    options.outputEncoding = pgn_text::Encoding::Latin1;
    EXPECT_EQ(build(options, {kSources}, tree.databasePath()), total);
    expectSearchReadsAll(tree, total, "whole folder");
}

TEST(RealSources, LatinNamesAreFoundWithTheProgramsUtf8Criteria)
{
    // The Dortmund file is Latin-1; a user types the name, the program
    // passes it in UTF-8.
    SearchTree tree;
    build({}, {kSources + "vanreek_dortmund.pgn"}, tree.databasePath());
    const SearchRun run = tree.collectBlack("Van N\xC3\xBCss");
    EXPECT_EQ(run.error, 0);
    EXPECT_EQ(run.offsets.size(), 4u);
}

std::string sha256Of(const std::string& path)
{
    std::string digest;
    if (FILE* pipe = popen(("sha256sum '" + path + "'").c_str(), "r")) {
        char text[65] = {};
        if (std::fread(text, 1, 64, pipe) == 64)
            digest = text;
        pclose(pipe);
    }
    return digest;
}

TEST(RealSources, ReproducesThePublishedReferenceBookByteForByte)
{
    // The reference book was made from the same sources in cp1252 with CR LF
    // by a converter of its own; testdata/SOURCES.md gives its digest.
    TempFolder folder;
    const std::string output = (folder.path() / "book.pgn").string();
    book::BuildOptions options;
    options.outputEncoding = pgn_text::Encoding::Cp1252;
    build(options, {kSources}, output);
    EXPECT_EQ(sha256Of(output), "50131e22842770074347ba542faeaf9fd89654b227bd73e9382879dc89b9bbba");
}

}  // namespace
