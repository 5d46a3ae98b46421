// The scan against the plain model of PlainModel.cpp, and its game starts
// against tarnel-book's reader: real files, the built databases, and
// randomly changed copies, with random queries of every kind.

#include "lib/book/SourceGameReader.h"
#include "lib/pgn_scan/ScanLimits.h"
#include "lib/pgn_scan/tests/Mutations.h"
#include "lib/pgn_scan/tests/PlainModel.h"
#include "lib/pgn_scan/tests/ScanCollect.h"
#include "lib/system/File.h"

#include <gtest/gtest.h>

namespace {

using pgn_scan::GameRecord;

// Offset, length and all ten fields, so a failing comparison shows which field differs.
std::string describe(const GameRecord& r)
{
    return std::to_string(r.offset) + "+" + std::to_string(r.length) + " [" + r.event + "|" + r.site + "|" + r.date +
           "|" + r.round + "|" + r.white + "|" + r.black + "|" + r.result + "|" + r.eco + "|" + r.whiteElo + "|" +
           r.blackElo + "]";
}

std::vector<std::string> described(const std::vector<GameRecord>& games)
{
    std::vector<std::string> out;
    for (const GameRecord& g : games)
        out.push_back(describe(g));
    return out;
}

// Each text condition is shown as its tags, its match kind's number, 'i' when case is ignored, and
// its text; ranges are shown as low-high, with an open end left empty.
std::string describe(const pgn_scan::Query& q)
{
    std::string out;
    for (const auto& c : q.texts) {
        for (const auto& t : c.tags)
            out += t + "/";
        out += " " + std::to_string(static_cast<int>(c.match)) + (c.ignoreCase ? "i" : "") + " '" + c.text + "'; ";
    }
    for (const auto& r : q.ranges)
        out += "range " + std::to_string(static_cast<int>(r.of)) + " " +
               (r.range.low ? std::to_string(*r.range.low) : "") + "-" +
               (r.range.high ? std::to_string(*r.range.high) : "") + "; ";
    return out;
}

// The scan and the model agree on `bytes` for `query`.
// The scan and the model agree on the file at `path` for `query`.
void expectSameAsModel(const std::string& path, const model::File& file, const pgn_scan::Query& query,
                       const std::string& what)
{
    // Whole records must agree, the count of matches must equal the number of reports, and games
    // seen must equal the model's number of games, not just its matches.
    const Collected scanned = collect(path, query);
    ASSERT_EQ(scanned.result.error, "") << what;
    EXPECT_EQ(described(scanned.games), described(model::findGames(file, query)))
        << what << "\nquery: " << describe(query);
    EXPECT_EQ(scanned.result.matches, scanned.games.size()) << what;
    EXPECT_EQ(scanned.result.gamesSeen, file.games.size()) << what;
}

// The same for the empty query and `queries` random ones.
void expectSameAsModel(const std::string& path, const std::string& bytes, int queries, std::mt19937& random,
                       const std::string& what)
{
    // The model reads the file once for all its queries; the empty query, which every game meets,
    // comes first.
    const model::File file = model::readFile(bytes);
    expectSameAsModel(path, file, {}, what);
    for (int i = 0; i < queries; ++i)
        expectSameAsModel(path, file, mutate::randomQuery(file.games, random), what);
}

// The first line of each game, as tarnel-book reads the file.
std::vector<std::uint64_t> bookGameLines(const std::string& path)
{
    sys::File file(path);
    pgn_text::LineReader lines(file);
    book::SourceGameReader reader("\n");
    std::vector<std::uint64_t> starts;
    reader.readAll(lines, [&starts](book::PgnGame& game) {
        starts.push_back(game.firstLine);
        return true;
    });
    return starts;
}

std::vector<std::uint64_t> scanGameLines(const std::string& path, const std::string& bytes)
{
    std::vector<std::uint64_t> starts;
    std::uint64_t line = 1;
    std::size_t counted = 0;
    for (const GameRecord& g : collect(path).games) {
        line += static_cast<std::uint64_t>(std::count(bytes.begin() + counted, bytes.begin() + g.offset, '\n'));
        counted = g.offset;
        starts.push_back(line);
    }
    return starts;
}

// The source files, plus the book's real file and a data file.
std::vector<std::string> realFiles()
{
    std::vector<std::string> files = testkit::sourceFiles();
    files.push_back(testkit::bookRealFile());
    files.push_back(TARNEL_SOURCE_DIR "/data/book_x_xx.pgn");
    return files;
}

TEST(ScanModel, RealFilesAndDatabasesWithRandomQueries)
{
    // A fixed seed gives the same queries on every run.
    std::mt19937 random(20261212);
    for (const std::string& file : realFiles()) {
        const std::string bytes = readWholeFile(file);
        ASSERT_FALSE(bytes.empty()) << file;
        expectSameAsModel(file, bytes, 10, random, file);
    }
}

TEST(ScanModel, ChangedCopiesWithRandomQueries)
{
    TempFolder folder;
    std::mt19937 random(4096);
    std::vector<std::string> games;
    for (const std::string& file : testkit::sourceFiles()) {
        const std::vector<std::string> some = mutate::gameTexts(readWholeFile(file));
        // At most 40 games from each file.
        games.insert(games.end(), some.begin(), some.begin() + std::min<std::size_t>(some.size(), 40));
    }
    for (int i = 0; i < 400; ++i) {
        const std::string bytes = mutate::mutatedFile(games, random);
        const std::string path = folder.write("changed.pgn", bytes);
        expectSameAsModel(path, bytes, 4, random, "copy " + std::to_string(i));
        if (HasFailure())
            break;  // one broken copy tells enough
    }
}

TEST(ScanModel, BlockEndsAndLongLinesAnywhere)
{
    TempFolder folder;
    std::mt19937 random(31337);
    std::vector<std::string> games;
    for (const std::string& file : testkit::sourceFiles()) {
        const std::vector<std::string> some = mutate::gameTexts(readWholeFile(file));
        games.insert(games.end(), some.begin(), some.begin() + std::min<std::size_t>(some.size(), 20));
    }
    // Pairs of read size and longest line. Three-byte reads put block ends inside almost every
    // line, and a limit of 2 puts almost every line over it. The model gets the same limit, so
    // both sides treat the same lines as move text.
    const std::pair<std::size_t, std::size_t> limits[] = {{3, 1 << 20}, {17, 60}, {256, 30}, {4096, 80}, {100, 2}};
    for (int i = 0; i < 60 && !HasFailure(); ++i) {
        const std::string bytes = mutate::mutatedFile(games, random);
        const std::string path = folder.write("changed.pgn", bytes);
        for (const auto& [readBytes, maxLine] : limits) {
            const model::File file = model::readFile(bytes, maxLine);
            for (int q = 0; q < 3; ++q) {
                // The first query is the empty one.
                const pgn_scan::Query query = q == 0 ? pgn_scan::Query{} : mutate::randomQuery(file.games, random);
                std::vector<GameRecord> scanned;
                const pgn_scan::ScanResult result = pgn_scan::scanFileWithLimits(
                    path, query, [&scanned](const GameRecord& r) { scanned.push_back(r); }, {}, readBytes, maxLine);
                EXPECT_EQ(described(scanned), described(model::findGames(file, query)))
                    << "copy " << i << " read " << readBytes << " longest line " << maxLine
                    << "\nquery: " << describe(query);
                EXPECT_EQ(result.gamesSeen, file.games.size());
            }
        }
    }
}

TEST(ScanModel, GamesStartWhereTarnelBookStartsThem)
{
    TempFolder folder;
    std::mt19937 random(77);
    std::vector<std::string> games;
    for (const std::string& file : testkit::sourceFiles()) {
        const std::string bytes = readWholeFile(file);
        const std::string path = folder.write("real.pgn", bytes);
        // Each real file is compared as it is before its games are used for the changed copies.
        EXPECT_EQ(scanGameLines(path, bytes), bookGameLines(path)) << file;
        const std::vector<std::string> some = mutate::gameTexts(bytes);
        games.insert(games.end(), some.begin(), some.begin() + std::min<std::size_t>(some.size(), 40));
    }
    for (int i = 0; i < 100 && !HasFailure(); ++i) {
        const std::string bytes = mutate::mutatedFile(games, random);
        const std::string path = folder.write("changed.pgn", bytes);
        EXPECT_EQ(scanGameLines(path, bytes), bookGameLines(path)) << "copy " << i;
    }
}

// Joined end to end, the games must reproduce the file from the first game's offset on, with no
// gap, no overlap and the last game running to the end; bytes before the first game are not part
// of this check.
TEST(ScanModel, GamesLaidEndToEndGiveTheFileFromTheFirstGameOn)
{
    TempFolder folder;
    for (const std::string& file : realFiles()) {
        const std::string bytes = readWholeFile(file);
        const Collected scanned = collect(file);
        ASSERT_FALSE(scanned.games.empty()) << file;
        std::string joined;
        for (const GameRecord& g : scanned.games)
            joined += bytes.substr(g.offset, g.length);
        EXPECT_TRUE(joined == bytes.substr(scanned.games.front().offset)) << file;
    }
}

}  // namespace
