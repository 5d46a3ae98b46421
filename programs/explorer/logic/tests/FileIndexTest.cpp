// A large file's trees and searches by position answered from its index
// exactly as reading its games answers them: over every game and over a part
// of them, from the start, by transposition, from a FEN start, past the
// index's depth and where no game goes. The index is built in the background
// once asked, and not used for a file changed since; a build stopped says
// nothing and is made again when next asked; a failure is said once.
#include "programs/explorer/logic/FileIndex.h"
#include "programs/explorer/logic/GameSearch.h"
#include "programs/explorer/logic/SearchFields.h"
#include "programs/explorer/logic/TreeWork.h"

#include "lib/chess/GameReader.h"
#include "lib/pgn_scan/PgnScan.h"
#include "lib/positions/PositionTarget.h"
#include "testing/TestData.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The file is indexed from this size on; the games written are larger.
constexpr std::uint64_t kLarge = 1 << 20;

// The position `ply` half-moves into the first game of `file` that long.
chess::Position positionAtPly(const char* file, int ply)
{
    const std::string text = testkit::readFile(testkit::sourceFile(file));
    chess::GameReader reader(text);
    chess::Game game;
    while (reader.next(game))
        if (const std::vector<int> line = game.mainLine(); !game.error && int(line.size()) > ply)
            return game.nodes[std::size_t(line[std::size_t(ply)])].position;
    ADD_FAILURE() << file << " has no game of " << ply << " half-moves";
    return chess::Position::starting();
}

chess::Position after(const char* moves)
{
    return *positions::positionAfter(moves, nullptr);
}

struct Found {
    std::vector<pgn_scan::GameRecord> games;
    GameSearch::Summary summary;
};

std::string shown(const pgn_scan::GameRecord& game)
{
    return std::to_string(game.offset) + "+" + std::to_string(game.length) + " " + game.event + "|" + game.site + "|" +
           game.date + "|" + game.round + "|" + game.white + "|" + game.black + "|" + game.result + "|" + game.eco +
           "|" + game.whiteElo + "|" + game.blackElo + "|" + game.member;
}

class FileIndexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The indexes go to the test's own cache folder.
        cacheBefore = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(folder.filePath(QStringLiteral("cache"))));
        index.setIndexedFileSize(kLarge);
        // Games from the start with comments and variations, and games from FEN starts.
        file = write("games.pgn", testkit::readFile(testkit::sourceFile("carlsen.pgn")) +
                                      testkit::readFile(testkit::sourceFile("vanreek_world_matches.pgn")) +
                                      testkit::readFile(testkit::sourceFile("twic0920.pgn")) +
                                      testkit::readFile(testkit::sourceFile("pychess_mate_in_2.pgn")));
    }
    void TearDown() override
    {
        if (cacheBefore.isNull())
            qunsetenv("XDG_CACHE_HOME");
        else
            qputenv("XDG_CACHE_HOME", cacheBefore);
    }

    QString write(const char* name, const std::string& bytes) const
    {
        const QString path = folder.filePath(QString::fromLatin1(name));
        QFile out(path + QStringLiteral(".new"));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes.data(), qint64(bytes.size()));
        out.close();
        // Moved over the old file, as a save puts its replacement.
        QFile::remove(path);
        EXPECT_TRUE(QFile::rename(out.fileName(), path));
        return path;
    }

    // The games of the file that meet the fields, listed as a search lists them.
    static std::shared_ptr<const ListSnapshot> listed(const QString& path, const SearchFields& fields = {})
    {
        pgn_scan::Query query;
        QString error;
        EXPECT_TRUE(fields.toQuery(query, error));
        ListSnapshot list{path, FileStamp::of(path), {}};
        pgn_scan::scanFile(path.toStdString(), query, [&](const pgn_scan::GameRecord& game) {
            list.places.push_back({game.offset, game.length});
        });
        return std::make_shared<const ListSnapshot>(std::move(list));
    }

    // Asks for the index, which is not there yet, and waits until it is.
    void buildAndWait(const ListSnapshot& list)
    {
        QSignalSpy ready(&index, &FileIndex::ready);
        EXPECT_FALSE(index.usable(list.file, list.searched));
        ASSERT_TRUE(ready.wait(60000));
        EXPECT_TRUE(index.usable(list.file, list.searched));
    }

    static TreeProgress treeOf(const ListSnapshot& list, const chess::Position& position, bool indexed)
    {
        JobOptions options;
        options.helpers = 1;
        BackgroundJob<TreeProgress> job(options);
        TreeProgress last;
        job.onResult([&](TreeProgress progress) { last = std::move(progress); });
        job.start([&](JobRun<TreeProgress>& run) { buildTree(run, list, position, nullptr, indexed); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return !job.busy(); }, 60000));
        return last;
    }

    static Found search(const QString& path, const SearchFields& fields, const chess::Position& position, bool indexed)
    {
        pgn_scan::Query query;
        QString error;
        EXPECT_TRUE(fields.toQuery(query, error));
        GameSearch searching;
        Found found;
        QObject::connect(&searching, &GameSearch::found, [&](const std::vector<pgn_scan::GameRecord>& games) {
            found.games.insert(found.games.end(), games.begin(), games.end());
        });
        QSignalSpy finished(&searching, &GameSearch::finished);
        searching.start(path, query, position, indexed);
        EXPECT_TRUE(finished.wait(60000));
        found.summary = finished.first().first().value<GameSearch::Summary>();
        return found;
    }

    // The tree of a position over the list, read and asked of the index, alike.
    static void expectTreesAlike(const ListSnapshot& list, const chess::Position& position,
                                 std::optional<bool> fromIndex = true)
    {
        SCOPED_TRACE(position.fen());
        const TreeProgress read = treeOf(list, position, false), indexed = treeOf(list, position, true);
        ASSERT_TRUE(read.error.isEmpty() && indexed.error.isEmpty()) << indexed.error.toStdString();
        EXPECT_FALSE(read.fromIndex);
        if (fromIndex)
            EXPECT_EQ(indexed.fromIndex, *fromIndex);
        EXPECT_EQ(positions::treeJson(indexed.lines), positions::treeJson(read.lines));
        EXPECT_EQ(indexed.reached, read.reached);
        EXPECT_EQ(indexed.gamesDone, list.places.size());
        EXPECT_EQ(indexed.gamesTotal, list.places.size());
    }

    QTemporaryDir folder;
    QByteArray cacheBefore;
    FileIndex index;
    QString file;
};

}  // namespace

TEST_F(FileIndexTest, TreesAndSearchesByPositionFromTheIndexAreThoseOfTheGames)
{
    const std::shared_ptr<const ListSnapshot> every = listed(file);
    ASSERT_GT(every->searched.identity.size, kLarge);
    // A part of the games: a search with conditions, and games picked from the list.
    SearchFields carlsen;
    carlsen.player = QStringLiteral("Carlsen");
    const std::shared_ptr<const ListSnapshot> his = listed(file, carlsen);
    ListSnapshot picked{file, every->searched, {}};
    for (std::size_t i = 0; i < every->places.size(); i += 4)
        picked.places.push_back(every->places[i]);
    ASSERT_LT(his->places.size(), every->places.size());
    ASSERT_GT(his->places.size(), 100u);

    buildAndWait(*every);
    // Over a part of the games, the index answers unless far more games of the file than are listed reach the position.
    const struct {
        chess::Position position;
        std::optional<bool> fromIndexOverAPart;  // none: either way
    } cases[] = {
        {chess::Position::starting(), false},
        {after("e4"), std::nullopt},
        {after("e4 c5 Nf3 d6 d4 cxd4 Nxd4 Nf6 Nc3 a6"), true},
        {after("Nf3 Nf6 c4 e6 Nc3 d5 d4"), true},  // reached by several move orders
        {positionAtPly("pychess_mate_in_2.pgn", 0), true},
        {positionAtPly("carlsen.pgn", 2 * position_index::kDefaultDepth), true},  // past the positions kept
        {after("a4 h5 Ra3 Rh6"), true},                                           // no game goes there
    };
    std::vector<chess::Position> positions;
    for (const auto& c : cases) {
        positions.push_back(c.position);
        expectTreesAlike(*every, c.position);
        for (const ListSnapshot* part : {his.get(), static_cast<const ListSnapshot*>(&picked)}) {
            SCOPED_TRACE(part->places.size());
            expectTreesAlike(*part, c.position, c.fromIndexOverAPart);
        }
    }

    SearchFields hisWins = carlsen;
    hisWins.result = QStringLiteral("1-0");
    for (const SearchFields& fields : {SearchFields(), hisWins})
        for (const chess::Position& position : positions) {
            SCOPED_TRACE(fields.player.toStdString() + " " + position.fen());
            const Found read = search(file, fields, position, false), indexed = search(file, fields, position, true);
            EXPECT_FALSE(read.summary.fromIndex);
            EXPECT_TRUE(indexed.summary.fromIndex);
            EXPECT_EQ(indexed.summary.gamesSeen, read.summary.gamesSeen);
            EXPECT_EQ(indexed.summary.encoding, read.summary.encoding);
            EXPECT_EQ(indexed.summary.error, read.summary.error);
            ASSERT_EQ(indexed.games.size(), read.games.size());
            for (std::size_t i = 0; i < read.games.size(); ++i)
                EXPECT_EQ(shown(indexed.games[i]), shown(read.games[i])) << i;
        }

    // A small file is read as ever, and never indexed.
    const std::shared_ptr<const ListSnapshot> small =
        listed(write("small.pgn", testkit::readFile(testkit::sourceFile("tata_steel_masters2022.pgn"))));
    EXPECT_FALSE(index.usable(small->file, small->searched));
    EXPECT_FALSE(index.building());
}

TEST_F(FileIndexTest, AFileChangedSinceItWasIndexedIsReadUntilIndexedAgain)
{
    const std::shared_ptr<const ListSnapshot> before = listed(file);
    buildAndWait(*before);
    ASSERT_TRUE(treeOf(*before, chess::Position::starting(), true).fromIndex);

    // A game saved in place of its old text: another result, the games after it moved.
    std::string text = testkit::readFile(file.toStdString());
    const std::size_t result = text.find("[Result \"1-0\"]");
    ASSERT_NE(result, std::string::npos);
    text.replace(result, 14, "[Result \"0-1\"]\n[Annotator \"me\"]");
    write("games.pgn", text);
    const std::shared_ptr<const ListSnapshot> saved = listed(file);

    // The list of the file as it was says so, as it does without an index.
    EXPECT_EQ(treeOf(*before, chess::Position::starting(), true).error, changedSinceSearched(file));
    const chess::Position e4 = after("e4");
    const TreeProgress read = treeOf(*saved, e4, false), stale = treeOf(*saved, e4, true);
    EXPECT_FALSE(stale.fromIndex);
    EXPECT_EQ(positions::treeJson(stale.lines), positions::treeJson(read.lines));
    EXPECT_FALSE(search(file, {}, e4, true).summary.fromIndex);

    buildAndWait(*saved);
    expectTreesAlike(*saved, chess::Position::starting());
    expectTreesAlike(*saved, e4);
}

TEST_F(FileIndexTest, AStoppedBuildSaysNothingAndAFailedOneIsSaidOnce)
{
    const std::shared_ptr<const ListSnapshot> every = listed(file);
    QSignalSpy ready(&index, &FileIndex::ready), failed(&index, &FileIndex::failed);
    EXPECT_FALSE(index.usable(file, every->searched));
    EXPECT_TRUE(index.building());
    index.stop();
    EXPECT_FALSE(index.building());
    // Asked again, it is built: the stopped build's end comes to nothing.
    buildAndWait(*every);
    EXPECT_EQ(ready.count(), 1);
    EXPECT_EQ(failed.count(), 0);

    // No folder can be made for the index: a file stands where it would go.
    const QString blocked = folder.filePath(QStringLiteral("blocked"));
    QFile(blocked).open(QIODevice::WriteOnly);
    qputenv("XDG_CACHE_HOME", QFile::encodeName(blocked));
    const std::shared_ptr<const ListSnapshot> copy = listed(write("copy.pgn", testkit::readFile(file.toStdString())));
    EXPECT_FALSE(index.usable(copy->file, copy->searched));
    ASSERT_TRUE(failed.wait(60000));
    EXPECT_NE(failed.first().first().toString().indexOf(blocked), -1)
        << failed.first().first().toString().toStdString();
    EXPECT_FALSE(index.usable(copy->file, copy->searched));
    EXPECT_FALSE(index.building());
    const TreeProgress read = treeOf(*copy, chess::Position::starting(), false),
                       asked = treeOf(*copy, chess::Position::starting(), true);
    EXPECT_FALSE(asked.fromIndex);
    EXPECT_EQ(positions::treeJson(asked.lines), positions::treeJson(read.lines));
    EXPECT_EQ(failed.count(), 1);
}
