// A large file in the explorer's window, offscreen: its index is built in the
// background once the tree is asked for, and from then on the tree and the
// games with the board's position come from it; after a game is saved into
// the file they come from its games until it is indexed again. Always what
// tarnel-find says of the file without an index.
#include "lib/chess/San.h"
#include "programs/explorer/logic/FileIndex.h"
#include "programs/explorer/window/GamePane.h"
#include "programs/explorer/window/TreePane.h"
#include "programs/explorer/window/tests/ExplorerFixture.h"
#include "testing/ChildRun.h"

#include <functional>

namespace {

std::string scannedByTarnelFind(std::vector<std::string> args)
{
    args.insert(args.begin(), "--no-index");
    return testkit::runChild(TARNEL_TREE_DIR "/tools/tarnel-find", args).out;
}

class IndexWindowTest : public ExplorerTest {
protected:
    void SetUp() override
    {
        ExplorerTest::SetUp();
        cacheBefore = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(folder.filePath(QStringLiteral("cache"))));
        window->fileIndex()->setIndexedFileSize(1 << 20);
    }
    void TearDown() override
    {
        window.reset();  // a build still running stops first
        if (cacheBefore.isNull())
            qunsetenv("XDG_CACHE_HOME");
        else
            qputenv("XDG_CACHE_HOME", cacheBefore);
    }

    void stepAndWaitForTree(const std::function<void()>& step)
    {
        QSignalSpy complete(window->tree(), &TreePane::treeFinished);
        step();
        ASSERT_TRUE(complete.wait(20000));
    }
    // Waits for the index, then for the tree it gives.
    void waitForIndexedTree(QSignalSpy& ready)
    {
        ASSERT_TRUE(!ready.isEmpty() || ready.wait(60000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->tree()->working(); }, 20000));
        EXPECT_TRUE(window->tree()->fromIndex());
    }
    void play(const char* san)
    {
        const auto move = chess::parseSan(window->gamePane()->currentPosition(), san);
        ASSERT_TRUE(move) << san;
        window->gamePane()->playMove(*move);
    }

    QByteArray cacheBefore;
};

}  // namespace

TEST_F(IndexWindowTest, ALargeFilesTreeComesFromItsIndexOnceBuiltAndFromItsGamesAfterASave)
{
    const QString path = folder.filePath(QStringLiteral("large.pgn"));
    QFile carlsen(sourceFile("carlsen.pgn")), matches(sourceFile("vanreek_world_matches.pgn"));
    ASSERT_TRUE(carlsen.open(QIODevice::ReadOnly) && matches.open(QIODevice::ReadOnly));
    writeAll(path, carlsen.readAll() + matches.readAll());
    const std::string file = path.toStdString();
    window->show();
    QSignalSpy ready(window->fileIndex(), &FileIndex::ready);
    openAndWait(path);
    waitForIndexedTree(ready);
    EXPECT_EQ(window->tree()->text().toStdString(), scannedByTarnelFind({"--tree", file}));
    stepAndWaitForTree([&] { play("e4"); });
    EXPECT_TRUE(window->tree()->fromIndex());
    EXPECT_EQ(window->tree()->text().toStdString(), scannedByTarnelFind({"--tree", "--moves", "e4", file}));

    // The games with the board's position (Ctrl+Shift+P), and the tree over them.
    QSignalSpy searched(window.get(), &ExplorerWindow::searchFinished);
    window->findGamesWithPosition();
    ASSERT_TRUE(searched.wait(20000));
    EXPECT_EQ(std::to_string(window->games()->rowCount()) + "\n",
              scannedByTarnelFind({"--count", "--moves", "e4", file}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->tree()->working(); }, 20000));
    EXPECT_TRUE(window->tree()->fromIndex());
    EXPECT_EQ(window->tree()->text().toStdString(), scannedByTarnelFind({"--tree", "--moves", "e4", file}));

    // A game of the list saved with another result: the index is of the file as it was.
    chooseRow(0);
    window->gamePane()->edit([](GameEditor& editor, int node) { return editor.setResult(node, "*"); });
    ready.clear();
    window->saveGame();
    ASSERT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join('\n').toStdString();
    const std::string saved = scannedByTarnelFind({"--tree", "--moves", "e4", file});
    stepAndWaitForTree([&] { window->gamePane()->toStart(); });
    stepAndWaitForTree([&] { play("e4"); });
    EXPECT_EQ(window->tree()->text().toStdString(), saved);
    waitForIndexedTree(ready);
    EXPECT_EQ(window->tree()->text().toStdString(), saved);
}
