// What comes of the games a search listed: their openings and repeats, and
// their first moves kept for the tree, found by jobs that read a snapshot of
// the list. A list cleared and listed anew leaves a snapshot a job still
// reads whole, and nothing found for the old list arrives; a file that is no
// longer the one searched is said to be so.
#include "programs/explorer/logic/GameLoader.h"
#include "programs/explorer/logic/ListedGames.h"
#include "programs/explorer/logic/TreeWork.h"
#include "lib/pgn_scan/PgnScan.h"
#include "lib/positions/PositionTarget.h"
#include "testing/TestData.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

// Game 3 repeats game 1 in other spellings; game 4 repeats game 2, game 5 game 1 again.
const char* const kRepeats =
    "[White \"Kasparov, Garry\"]\n[Black \"Short, N\"]\n[Result \"1-0\"]\n\n1. e4 e5 2. Nf3 1-0\n\n"
    "[White \"Kasparov, Garry\"]\n[Black \"Short, N\"]\n[Result \"1-0\"]\n\n1. d4 d5 1-0\n\n"
    "[White \"Garry Kasparov\"]\n[Black \"Short,Nigel\"]\n[Result \"1-0\"]\n\n1.e2e4 e7e5 2.Ng1-f3 1-0\n\n"
    "[White \"Kasparov G\"]\n[Black \"Short N\"]\n[Result \"1-0\"]\n\n1. d4 d5 1-0\n\n"
    "[White \"Kasparov, G.\"]\n[Black \"Short, N.\"]\n[Result \"1-0\"]\n\n1. e4 e5 2. Nf3 1-0\n\n"
    "[White \"Kasparov, G.\"]\n[Black \"Short, N.\"]\n[Result \"0-1\"]\n\n1. e4 e5 2. Nf3 0-1\n\n";

// Three games, none repeating another.
const char* const kOthers = "[White \"A\"]\n[Black \"B\"]\n[Result \"*\"]\n\n1. c4 *\n\n"
                            "[White \"A\"]\n[Black \"B\"]\n[Result \"*\"]\n\n1. d4 d5 *\n\n"
                            "[White \"C\"]\n[Black \"B\"]\n[Result \"*\"]\n\n1. c4 *\n\n";

class ListedGamesTest : public ::testing::Test {
protected:
    // The games of a new file, listed as a search lists them.
    GameList list(const char* name, const char* games)
    {
        const QString path = folder.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(games);
        file.close();
        GameList listed;
        pgn_scan::scanFile(path.toStdString(), {}, [&](const pgn_scan::GameRecord& game) { listed.append(game); });
        listed.sort(GameList::Number, false, {});  // shown backwards: the work goes by found order
        games_.setList(path, FileStamp::of(path), listed);
        return listed;
    }
    bool allNamed(const GameList& list)
    {
        return QTest::qWaitFor([&] { return games_.openings().size() >= list.size(); }, 10000);
    }

    QTemporaryDir folder;
    ListedGames games_;
};

}  // namespace

TEST_F(ListedGamesTest, NamesTheOpeningsAndFindsTheRepeatsOfTheGamesListed)
{
    const GameList repeats = list("repeats.pgn", kRepeats);
    ASSERT_TRUE(allNamed(repeats));
    const char* const ecos[] = {"C40", "D00", "C40", "D00", "C40", "C40"};
    ASSERT_EQ(games_.openings().size(), std::size(ecos));
    for (std::size_t found = 0; found < std::size(ecos); ++found)
        EXPECT_EQ(games_.opening(found) ? games_.opening(found)->eco : "", ecos[found]) << found;

    QSignalSpy ended(&games_, &ListedGames::repeatsEnded);
    games_.findRepeats(repeats);
    ASSERT_TRUE(ended.wait(10000));
    ASSERT_TRUE(games_.repeats());
    EXPECT_EQ(games_.repeats()->firstOf, (std::vector<std::uint32_t>{0, 1, 0, 1, 0, 5}));
    EXPECT_EQ(games_.repeats()->groups, 2u);
    EXPECT_EQ(games_.repeats()->repeats, 3u);
}

TEST_F(ListedGamesTest, AListClearedLeavesItsSnapshotWholeAndSendsNothingMore)
{
    const GameList repeats = list("repeats.pgn", kRepeats);
    const std::shared_ptr<const ListSnapshot> held = games_.snapshot();
    ASSERT_TRUE(held);
    const std::vector<GameList::Place> places = held->places;
    games_.findRepeats(repeats);

    // The tree over the held snapshot is built while the list it came from is cleared and another listed.
    BackgroundJob<TreeProgress> tree;
    std::optional<TreeProgress> built;
    tree.onResult([&](TreeProgress progress) { built = std::move(progress); });
    tree.start([held](JobRun<TreeProgress>& run) { buildTree(run, *held, chess::Position::starting()); });
    games_.clear();
    EXPECT_FALSE(games_.snapshot());
    EXPECT_FALSE(games_.repeats());
    const GameList others = list("others.pgn", kOthers);
    QSignalSpy ended(&games_, &ListedGames::repeatsEnded);
    games_.findRepeats(others);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !tree.busy(); }, 10000));
    ASSERT_TRUE(built);
    EXPECT_EQ(built->gamesDone, places.size());
    EXPECT_EQ(built->reached, places.size());  // every game starts from the starting position
    EXPECT_TRUE(held->file.endsWith(QStringLiteral("repeats.pgn")));
    ASSERT_EQ(held->places.size(), places.size());
    for (std::size_t i = 0; i < places.size(); ++i)
        EXPECT_EQ(held->places[i].offset, places[i].offset);

    // A job's runs go one after another: the old list's would come before these.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ended.isEmpty(); }, 10000));
    ASSERT_TRUE(allNamed(others));
    EXPECT_EQ(ended.count(), 1);
    ASSERT_TRUE(games_.repeats());
    EXPECT_EQ(games_.repeats()->firstOf, (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(games_.openings().size(), others.size());
    EXPECT_EQ(games_.opening(1) ? games_.opening(1)->eco : "", "D00");
}

namespace {

// The tree of a position over a snapshot, built as the pane builds it.
TreeProgress treeOf(const std::shared_ptr<const ListSnapshot>& games, const chess::Position& position,
                    const KeptMoves& kept)
{
    BackgroundJob<TreeProgress> job([] {
        JobOptions options;
        options.helpers = 1;
        return options;
    }());
    TreeProgress built;
    job.onResult([&](TreeProgress progress) { built = std::move(progress); });
    job.start([&](JobRun<TreeProgress>& run) { buildTree(run, *games, position, kept.get()); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !job.busy(); }, 20000));
    return built;
}

}  // namespace

TEST_F(ListedGamesTest, TheTreeFromTheFirstMovesKeptIsTheTreeOfTheGamesTexts)
{
    // Comments, variations, and games that start from a position of their own.
    const GameList matches = list("matches.pgn", testkit::readFile(testkit::sourceFile("vanreek_world_matches.pgn")).c_str());
    QSignalSpy keptNow(&games_, &ListedGames::firstMovesKept);
    EXPECT_FALSE(games_.firstMovesForTree());  // the first call starts reading them
    ASSERT_TRUE(keptNow.wait(20000));
    const KeptMoves kept = games_.firstMovesForTree();
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->size(), matches.size());
    for (const char* moves : {"", "e4 e5 Nf3", "d4 d5 c4 e6 Nc3 Nf6", "e4 e5 Nf3 Nc6 Bb5 a6 Ba4 Nf6 O-O Be7"}) {
        SCOPED_TRACE(moves);
        const chess::Position position = *positions::positionAfter(moves, nullptr);
        const TreeProgress read = treeOf(games_.snapshot(), position, nullptr);
        const TreeProgress counted = treeOf(games_.snapshot(), position, kept);
        ASSERT_TRUE(read.error.isEmpty() && counted.error.isEmpty());
        EXPECT_GT(read.reached, 0u);
        EXPECT_EQ(counted.reached, read.reached);
        EXPECT_EQ(counted.gamesDone, counted.gamesTotal);
        EXPECT_EQ(positions::treeJson(counted.lines), positions::treeJson(read.lines));
    }
    // Another list, and the moves kept go with the old one.
    list("others.pgn", kOthers);
    EXPECT_FALSE(games_.firstMovesForTree());
}

namespace {

// What a job that reads the file says once the file is no longer the one searched.
struct Said {
    QString tree, openings, game;
    bool repeats = true;
};

}  // namespace

TEST_F(ListedGamesTest, EveryJobThatReadsTheFileSaysWhenItIsNoLongerTheOneSearched)
{
    namespace fs = std::filesystem;
    const std::string original = kRepeats;
    const struct {
        const char* name;
        std::function<void(const QString& path)> change;
    } changes[] = {
        {"another file of the same size moved over it",
         [&](const QString& path) {
             const QString other = path + ".new";
             QFile file(other);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(QByteArray::fromStdString(original).replace("Kasparov", "Karpovvv"));
             file.close();
             ASSERT_TRUE(QFile::remove(path) && QFile::rename(other, path));
         }},
        {"cut short",
         [&](const QString& path) { fs::resize_file(path.toStdString(), original.size() / 2); }},
        // The same size and time to the nanosecond: only the games' own bytes tell.
        {"written again in place with its time put back",
         [&](const QString& path) {
             const auto written = fs::last_write_time(path.toStdString());
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             file.write(QByteArray::fromStdString("{}" + original.substr(0, original.size() - 2)));
             file.close();
             fs::last_write_time(path.toStdString(), written);
         }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        const GameList repeats = list("changing.pgn", kRepeats);
        ASSERT_TRUE(allNamed(repeats));
        const std::shared_ptr<const ListSnapshot> searched = games_.snapshot();
        const QString path = searched->file;
        const GameList::Place second = searched->places[1];
        change.change(path);
        const QString expected = changedSinceSearched(path);

        Said said;
        said.game = loadGame(path, searched->searched, second, std::nullopt).error;
        BackgroundJob<TreeProgress> tree;
        tree.onResult([&](TreeProgress progress) { said.tree = progress.error; });
        tree.start([searched](JobRun<TreeProgress>& run) { buildTree(run, *searched, chess::Position::starting()); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return !tree.busy(); }, 10000));

        QSignalSpy unreadable(&games_, &ListedGames::fileUnreadable);
        QSignalSpy ended(&games_, &ListedGames::repeatsEnded);
        games_.setList(path, searched->searched, repeats);  // names the openings again, of the file now there
        games_.findRepeats(repeats);
        ASSERT_TRUE(ended.wait(10000));
        said.repeats = games_.repeats().has_value();
        ASSERT_TRUE(unreadable.count() > 0 || unreadable.wait(10000));
        said.openings = unreadable.first().first().toString();

        EXPECT_EQ(said.game, expected);
        EXPECT_EQ(said.tree, expected);
        EXPECT_EQ(said.openings, expected);
        EXPECT_FALSE(said.repeats);
        QFile::remove(path);
    }
}
