// tarnel-find answers from a file's index exactly as it answers by reading
// the file (--no-index): trees, games, counts and openings, with and without
// header conditions, on the test games as they are, compressed, from FEN
// starts, after the file grew, and never from an index of a file that
// changed. tarnel-index stopped by Ctrl-C leaves no index behind.

#include "lib/chess/GameReader.h"
#include "lib/chess/Position.h"
#include "lib/position_index/IndexBuilder.h"
#include "lib/position_index/PositionIndex.h"
#include "testing/ChildRun.h"
#include "testing/TempFolder.h"
#include "testing/TestData.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using position_index::PositionIndex;

const std::string kFind = TARNEL_TREE_DIR "/tools/tarnel-find";
const std::string kIndex = TARNEL_TREE_DIR "/tools/tarnel-index";

// The position after `ply` half-moves of the first game of `path` that is that long, as FEN.
std::string fenAtPly(const std::string& path, int ply)
{
    const std::string text = testkit::readFile(path);  // the reader keeps a view of it
    chess::GameReader reader(text);
    chess::Game game;
    while (reader.next(game)) {
        const std::vector<int> line = game.mainLine();
        if (!game.error && int(line.size()) > ply)
            return game.nodes[std::size_t(line[std::size_t(ply)])].position.fen();
    }
    return {};
}

struct Case {
    std::vector<std::string> args;
    bool answeredByIndex;  // a position within the depth: no game's moves are read
};

// The asks of one file, given its games' positions from a FEN start and deep in a game.
std::vector<Case> casesFor(const std::string& fenStart, const std::string& fenAfterFen, const std::string& deep)
{
    std::vector<Case> cases = {
        {{"--tree"}, true},
        {{"--tree", "--moves", "e4"}, true},
        {{"--tree", "--json", "--moves", "e4 c5 Nf3 d6 d4 cxd4 Nxd4 Nf6 Nc3 a6"}, true},
        // Reached by several move orders.
        {{"--tree", "--moves", "Nf3 Nf6 c4 e6 Nc3 d5 d4"}, true},
        {{"--tree", "--moves", "e4 e5 Nf3 Nc6 Bb5 a6 Ba4 Nf6 O-O Be7 Re1 b5 Bb3 d6 c3 O-O"}, true},
        {{"--moves", "e4 c5 Nf3 d6"}, true},
        {{"--json", "--moves", "d4 Nf6 c4 e6 Nc3 Bb4"}, true},
        {{"--pgn", "--moves", "e4 e6 d4 d5 Nc3 Bb4"}, true},
        {{"--count", "--moves", "d4 d5"}, true},
        {{"--limit", "7", "--tree", "--moves", "e4"}, true},
        {{"--players", "--moves", "e4 e5"}, true},
        // Header conditions pick among the games the index finds.
        {{"--tree", "--player", "Carlsen"}, true},
        {{"--tree", "--year", "2000-", "--moves", "e4"}, true},
        {{"--count", "--result", "1-0", "--moves", "d4"}, true},
        {{"--white", "Kasparov", "--moves", "e4 c5"}, true},
        {{"--opening", "Sicilian"}, false},
        {{"--opening", "queen's gambit", "--tree"}, true},
        {{"--opening", "Sicilian", "--moves", "e4 c5", "--count"}, true},
    };
    if (!fenStart.empty()) {
        cases.push_back({{"--tree", "--position", fenStart}, true});
        cases.push_back({{"--position", fenAfterFen}, true});
    }
    if (!deep.empty())
        cases.push_back({{"--tree", "--json", "--position", deep}, false});
    return cases;
}

class IndexedFind : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's own cache folder, for the children and the index read here alike.
        ::setenv("XDG_CACHE_HOME", (folder.path() / "cache").c_str(), 1);
        deep = fenAtPly(testkit::sourceFile("carlsen.pgn"), 2 * position_index::kDefaultDepth);
        fenStart = fenAtPly(testkit::sourceFile("pychess_mate_in_2.pgn"), 0);
        fenAfterFen = fenAtPly(testkit::sourceFile("pychess_mate_in_2.pgn"), 1);
    }

    std::string copy(const std::string& from, const std::string& name) const
    {
        const std::string to = (folder.path() / name).string();
        fs::copy_file(from, to, fs::copy_options::overwrite_existing);
        return to;
    }

    static testkit::ChildRun run(const std::string& program, std::vector<std::string> args, const std::string& file)
    {
        args.push_back(file);
        return testkit::runChild(program, args);
    }

    // Every case answered alike with and without the index.
    void expectAnswersAsTheScan(const std::string& file, bool expectIndex = true) const
    {
        const std::optional<PositionIndex> index = PositionIndex::openFresh(file);
        ASSERT_EQ(index.has_value(), expectIndex) << file;
        for (const Case& c : casesFor(fenStart, fenAfterFen, deep)) {
            std::vector<std::string> scanArgs = c.args;
            scanArgs.insert(scanArgs.begin(), "--no-index");
            const testkit::ChildRun scanned = run(kFind, scanArgs, file), indexed = run(kFind, c.args, file);
            std::string shown;
            for (const std::string& a : c.args)
                shown += a + " ";
            EXPECT_EQ(indexed.status, scanned.status) << shown << file;
            EXPECT_TRUE(indexed.out == scanned.out) << shown << file << "\n" << indexed.out.substr(0, 400) << "\n--\n"
                                                    << scanned.out.substr(0, 400);
            EXPECT_EQ(indexed.err, scanned.err) << shown << file;
            // Asks within the depth are the index's own, not a scan's.
            const auto at = std::find(c.args.begin(), c.args.end(), "--moves");
            if (index && c.answeredByIndex && at != c.args.end()) {
                std::string why;
                const auto position = positions::positionAfter(*(at + 1), &why);
                ASSERT_TRUE(position) << why;
                EXPECT_TRUE(index->tree(*position).has_value()) << shown;
            }
        }
    }

    testkit::ChildRun index(const std::string& file) const { return testkit::runChild(kIndex, {file}); }

    TempFolder folder;
    std::string deep, fenStart, fenAfterFen;
};

TEST_F(IndexedFind, AnswersAsTheScanDoes)
{
    // The reference database (cp1252, CR LF), built with little memory so
    // that its positions go through many runs, and more threads than cores.
    const std::string book = copy(testkit::bookRealFile(), "book.pgn");
    position_index::BuildOptions options;
    options.memory = 1 << 20;
    options.threads = 3;
    const position_index::BuildResult built = position_index::buildIndex(book, options);
    ASSERT_EQ(built.outcome, position_index::BuildResult::Outcome::Built) << built.error;
    expectAnswersAsTheScan(book);

    // Tags the list shows from the index as the scan reads them: escapes,
    // a tab, cp1252 letters, tags left out, a game with none.
    const std::string tags = folder.write(
        "tags.pgn",
        "[Event \"Caf\xe9 \\\"Open\\\"\"]\n[Site \"A\\\\B\"]\n[Date \"2021.??.??\"]\n[Round \"1\"]\n"
        "[White \"O'Brien, T.\"]\n[Black \"M\xfcller\"]\n[Result \"1-0\"]\n[WhiteElo \"2400\"]\n\n"
        "1. e4 c5 2. Nf3 d6 1-0\n\n"
        "[Event \"Caf\xe9 \\\"Open\\\"\"]\n[White \"Tab\there\"]\n[Black \"X\"]\n[Result \"*\"]\n\n1. e4 e5 *\n\n"
        "1. d4 Nf6 2. c4 e6 3. Nc3 Bb4 1/2-1/2\n");
    ASSERT_EQ(index(tags).status, 0);
    expectAnswersAsTheScan(tags);

    // Games from FEN starts, and a compressed file (read again whole, offsets in its text).
    const std::string fen = copy(testkit::sourceFile("pychess_mate_in_2.pgn"), "fen.pgn");
    const std::string gz = (folder.path() / "games.pgn.gz").string();
    ASSERT_EQ(std::system(("gzip -c '" + testkit::sourceFile("carlsen.pgn") + "' > '" + gz + "'").c_str()), 0);
    for (const std::string& file : {fen, gz}) {
        const testkit::ChildRun indexed = index(file);
        ASSERT_EQ(indexed.status, 0) << indexed.err;
        expectAnswersAsTheScan(file);
    }
}

TEST_F(IndexedFind, AFileThatGrewIsReadFromItsOldEnd)
{
    const std::string file = copy(testkit::sourceFile("tata_steel_masters2022.pgn"), "grows.pgn");
    ASSERT_EQ(index(file).status, 0);
    {
        std::ofstream out(file, std::ios::binary | std::ios::app);
        out << testkit::readFile(testkit::sourceFile("kasparov_deep_blue1997.pgn"))
            << testkit::readFile(testkit::sourceFile("vanreek_world_matches.pgn"));
    }
    EXPECT_FALSE(PositionIndex::openFresh(file).has_value());
    const testkit::ChildRun grown = index(file);
    ASSERT_EQ(grown.status, 0) << grown.err;
    EXPECT_NE(grown.out.find(" of them new"), std::string::npos) << grown.out;
    expectAnswersAsTheScan(file);

    // A compressed file that grew is indexed again whole.
    const std::string gz = (folder.path() / "grows.pgn.gz").string();
    const std::string gzip = "gzip -c '" + testkit::sourceFile("tata_steel_masters2022.pgn") + "' >";
    ASSERT_EQ(std::system((gzip + " '" + gz + "'").c_str()), 0);
    ASSERT_EQ(index(gz).status, 0);
    ASSERT_EQ(std::system((gzip + "> '" + gz + "'").c_str()), 0);
    const testkit::ChildRun again = index(gz);
    EXPECT_NE(again.out.find(" indexed in "), std::string::npos) << again.out;
    expectAnswersAsTheScan(gz);
}

TEST_F(IndexedFind, AChangedFileIsNeverAnsweredFromItsIndex)
{
    const std::string file = copy(testkit::sourceFile("tata_steel_masters2022.pgn"), "changes.pgn");
    const std::string bytes = testkit::readFile(file);
    ASSERT_EQ(index(file).status, 0);
    ASSERT_TRUE(PositionIndex::openFresh(file).has_value());
    EXPECT_NE(index(file).out.find("up to date"), std::string::npos);

    // Touched; rewritten in place with other moves, the size kept; replaced by a copy.
    std::string rewritten = bytes;
    const std::size_t move = rewritten.find("1. d4");
    ASSERT_NE(move, std::string::npos);
    rewritten.replace(move, 5, "1. e4");
    const std::vector<std::function<void()>> changes = {
        [&] { fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(1)); },
        [&] { std::ofstream(file, std::ios::binary | std::ios::in) << rewritten; },
        [&] { copy(testkit::sourceFile("tata_steel_masters2022.pgn"), "changes.pgn"); },
    };
    for (const auto& change : changes) {
        ASSERT_EQ(index(file).status, 0);
        change();
        EXPECT_FALSE(PositionIndex::openFresh(file).has_value());
        expectAnswersAsTheScan(file, false);
    }
}

TEST_F(IndexedFind, StoppedBuildLeavesNoIndex)
{
    // Large enough that the build is under way when the signal comes.
    const std::string file = (folder.path() / "large.pgn").string();
    {
        const std::string book = testkit::readFile(testkit::bookRealFile());
        std::ofstream out(file, std::ios::binary);
        for (int i = 0; i < 12; ++i)
            out << book;
    }
    const fs::path indexes = folder.path() / "cache" / "tarnel" / "index";
    testkit::ChildOptions options;
    options.signal = SIGINT;
    options.deadline = std::chrono::minutes(5);
    options.signalWhen = [&] {
        std::error_code none;
        for (const auto& entry : fs::directory_iterator(indexes, none))
            if (entry.path().filename().string().find(".tmp-") != std::string::npos)
                return true;  // the store being written is there
        return false;
    };
    const testkit::ChildRun stopped = testkit::runChild(kIndex, {file}, options);
    EXPECT_EQ(stopped.status, 130) << stopped.err;
    EXPECT_NE(stopped.err.find("interrupted"), std::string::npos) << stopped.err;
    std::error_code none;
    for (const auto& entry : fs::directory_iterator(indexes, none))
        ADD_FAILURE() << "left behind: " << entry.path();
    EXPECT_FALSE(PositionIndex::openFresh(file).has_value());
}

}  // namespace
