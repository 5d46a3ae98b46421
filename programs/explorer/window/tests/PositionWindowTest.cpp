// Positions in the explorer's window, offscreen: the opening tree follows the
// board and plays its moves, moves made on the board start a line of the
// user's own, and the games with the board's position are listed and open at
// it. The tree, its columns and the games are held to what tarnel-find says of
// the file.
#include "qt/board_view/BoardView.h"
#include "lib/chess/PolyglotKey.h"
#include "lib/chess/San.h"
#include "programs/explorer/window/GamePane.h"
#include "programs/explorer/window/TreePane.h"
#include "programs/explorer/window/tests/ExplorerFixture.h"
#include "testing/ChildRun.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QTableWidget>

#include <functional>

namespace {

// Runs tarnel-find with the given arguments and returns what it prints, the text each test holds
// the window to.
std::string tarnelFind(const std::vector<std::string>& args)
{
    return testkit::runChild(TARNEL_TREE_DIR "/tools/tarnel-find", args).out;
}

// The file's games are both opened in the window and given to tarnel-find, so the two always read
// the same games.
class PositionTest : public ExplorerTest {
protected:
    // Does a step and waits until the tree of the position it leads to is complete.
    void stepAndWaitForTree(const std::function<void()>& step)
    {
        // The spy is made before the step, so a tree that finishes while the step is still running
        // is counted and the wait does not run out its 20 seconds.
        QSignalSpy complete(window->tree(), &TreePane::treeFinished);
        step();
        ASSERT_TRUE(complete.wait(20000));
    }
    void play(const char* san)
    {
        const auto move = chess::parseSan(window->gamePane()->currentPosition(), san);
        // In a helper, ASSERT_TRUE returns from play only: the failure is recorded, but the test
        // goes on without the move.
        ASSERT_TRUE(move) << san;
        window->gamePane()->playMove(*move);
    }
    std::string file = std::string(TARNEL_TESTDATA_DIR) + "/sources/carlsen.pgn";
};

}  // namespace

TEST_F(PositionTest, TheTreeFollowsTheBoardAndPlaysItsMoves)
{
    window->show();
    stepAndWaitForTree([&] { openAndWait(QString::fromStdString(file)); });
    EXPECT_EQ(window->tree()->text().toStdString(), tarnelFind({"--tree", file}));

    // Enter on the tree's first move plays it; the tree follows.
    QTableWidget* table = window->tree()->table();
    // Read before the key press, since the tree is filled anew for the next position.
    const QString first = table->item(0, 0)->text();
    table->setFocus();
    table->setCurrentCell(0, 0);
    // Return on the focused current cell plays that row's move; the wait is for the tree of the
    // position after it.
    stepAndWaitForTree([&] { QTest::keyClick(table, Qt::Key_Return); });
    // The node the pane stands on after the move must carry the SAN the tree's row showed.
    EXPECT_EQ(QString::fromStdString(window->gamePane()->game().nodes[std::size_t(window->gamePane()->currentNode())].san),
              first);
    EXPECT_EQ(window->tree()->text().toStdString(), tarnelFind({"--tree", "--moves", first.toStdString(), file}));

    window->copyTree();
    EXPECT_EQ(QApplication::clipboard()->text(), window->tree()->text());
}

TEST_F(PositionTest, TheTreeShowsTheDrawsPerformanceAndYearsTarnelFindGives)
{
    window->show();
    stepAndWaitForTree([&] { openAndWait(QString::fromStdString(file)); });
    // With --json each row of the tree is one line of JSON, in the table's order, which the loop
    // below walks row by row.
    const std::string json = tarnelFind({"--tree", "--json", file});
    const auto field = [](const std::string& line, const std::string& name) {
        // Skips the name and three characters, its two quotes and the colon: for "perf" found at p
        // the value starts at p + 7, and runs to the next comma or closing brace. A null value
        // gives an empty string, as the empty cell shows it.
        const std::size_t at = line.find("\"" + name + "\":") + name.size() + 3;
        const std::string value = line.substr(at, line.find_first_of(",}", at) - at);
        return value == "null" ? std::string() : value;
    };
    QTableWidget* table = window->tree()->table();
    int row = 0;
    // at is the start of a line and end its newline; a last line without a newline is not read.
    for (std::size_t at = 0, end; (end = json.find('\n', at)) != std::string::npos; at = end + 1, ++row) {
        const std::string line = json.substr(at, end - at);
        ASSERT_LT(row, table->rowCount());
        const std::string draws = field(line, "drawShare");
        // The table shows a draw share with a percent sign, and nothing where tarnel-find gives
        // null.
        EXPECT_EQ(table->item(row, 5)->text().toStdString(), draws.empty() ? "" : draws + "%") << line;
        EXPECT_EQ(table->item(row, 7)->text().toStdString(), field(line, "perf")) << line;
        EXPECT_EQ(table->item(row, 8)->text().toStdString(), field(line, "averageYear")) << line;
        EXPECT_EQ(table->item(row, 9)->text().toStdString(), field(line, "lastYear")) << line;
    }
    // The table has no rows beyond the lines of JSON.
    EXPECT_EQ(row, table->rowCount());
}

TEST_F(PositionTest, MovesOnTheBoardStartALineBesideTheGame)
{
    openAndWait(sourceFile("tarrasch7games.pgn"));
    chooseRow(0);
    GamePane* pane = window->gamePane();
    const std::vector<int> before = pane->game().mainLine();
    const std::string firstMove = pane->game().nodes[std::size_t(before[1])].san;

    // The pane follows the existing node before[1] rather than adding one, so the count of nodes
    // stays as it was.
    play(firstMove.c_str());  // the game's own move is followed, not added
    EXPECT_EQ(pane->currentNode(), before[1]);
    EXPECT_EQ(pane->game().nodes.size(), before.size());

    // Black's reply that the game does not have: a new node off before[1], while the main line is
    // unchanged.
    play("a6");  // not the game's: a line of the user's own
    EXPECT_EQ(pane->game().nodes[std::size_t(pane->currentNode())].san, "a6");
    EXPECT_EQ(pane->game().mainLine(), before);
    play("a4");
    // Two steps back from a4 lead over a6 to the game's node where the line left it.
    pane->back();
    pane->back();
    EXPECT_EQ(pane->currentNode(), before[1]);
}

TEST_F(PositionTest, GamesWithTheBoardsPositionAreListedAndOpenAtIt)
{
    openAndWait(QString::fromStdString(file));
    for (const char* san : {"e4", "c5", "Nf3", "d6"})
        play(san);
    // The key of the position after the four moves; the game opened from the list must have it.
    const std::uint64_t key = chess::polyglotKey(window->gamePane()->currentPosition());
    {
        QSignalSpy done(window.get(), &ExplorerWindow::searchFinished);
        window->findGamesWithPosition();
        ASSERT_TRUE(done.wait(20000));
    }
    // --count prints the number and a newline, hence the "\n" added to the row count.
    const std::string count = tarnelFind({"--count", "--moves", "e4 c5 Nf3 d6", file});
    EXPECT_EQ(std::to_string(window->games()->rowCount()) + "\n", count);
    // More than one row, so chooseRow(1) opens a game besides the first.
    ASSERT_GT(window->games()->rowCount(), 1);
    chooseRow(1);
    EXPECT_EQ(chess::polyglotKey(window->gamePane()->currentPosition()), key);
    EXPECT_TRUE(window->statusText().contains("with this position")) << window->statusText().toStdString();
}

TEST_F(PositionTest, TheListNamesEachGamesOpeningInTheBackground)
{
    openAndWait(QString::fromStdString(file));
    GamesModel* model = window->games();
    const int rows = model->rowCount();
    // Every game of this file reaches some named position.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->opening(rows - 1).isEmpty(); }, 20000));
    int sicilian = 0;
    for (int row = 0; row < rows; ++row)
        sicilian += model->opening(row).contains("Sicilian", Qt::CaseInsensitive);
    EXPECT_EQ(std::to_string(sicilian) + "\n", tarnelFind({"--count", "--opening", "sicilian", file}));

    // After the sort, neighbouring names are compared by their first three characters only.
    window->table()->sortByColumn(GamesModel::kOpeningColumn, Qt::AscendingOrder);
    for (int row = 1; row < rows; ++row)
        ASSERT_LE(model->opening(row - 1).left(3), model->opening(row).left(3)) << row;
}

TEST_F(PositionTest, PiecesAreMovedWithTheMouseAndAPromotionAsksForItsPiece)
{
    const QString path = folder.filePath("promotion.pgn");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // White king e1 with pawns on e2 and b7, Black's king on e8; the game's one move is Kd2, so e4
    // leaves it.
    out.write("[Event \"p\"]\n[SetUp \"1\"]\n[FEN \"4k3/1P6/8/8/8/8/4P3/4K3 w - - 0 1\"]\n\n1. Kd2 *\n");
    out.close();
    window->show();
    openAndWait(path);
    chooseRow(0);
    GamePane* pane = window->gamePane();
    BoardView* board = pane->board();
    // The centre of a square in the board's own coordinates, where press, move and release are
    // sent.
    const auto centre = [&](chess::Square square) { return board->squareRect(square).center().toPoint(); };
    const auto drag = [&](chess::Square from, chess::Square to) {
        QTest::mousePress(board, Qt::LeftButton, {}, centre(from));
        QTest::mouseMove(board, centre(to));
        QTest::mouseRelease(board, Qt::LeftButton, {}, centre(to));
    };

    // squareAt takes file then rank from 0: (4, 1) is e2 and (4, 3) is e4.
    drag(chess::squareAt(4, 1), chess::squareAt(4, 3));  // e2-e4, dragged
    EXPECT_EQ(pane->game().nodes[std::size_t(pane->currentNode())].san, "e4");
    // Click, then click the target: Black's king steps aside.
    QTest::mouseClick(board, Qt::LeftButton, {}, centre(chess::squareAt(4, 7)));
    QTest::mouseClick(board, Qt::LeftButton, {}, centre(chess::squareAt(5, 7)));
    EXPECT_EQ(pane->game().nodes[std::size_t(pane->currentNode())].san, "Kf8");

    // Sets the piece the promotion question gets answered with, so no choice waits; b7 to b8
    // becomes b8=N.
    pane->answerPromotionsWith(chess::PieceKind::Knight);
    drag(chess::squareAt(1, 6), chess::squareAt(1, 7));
    EXPECT_EQ(pane->game().nodes[std::size_t(pane->currentNode())].san, "b8=N");
    // Taken back when no piece is chosen.
    pane->back();
    // With no piece chosen the promotion is not played and the pane stays on the node it was on.
    pane->answerPromotionsWith(chess::PieceKind::None);
    const int at = pane->currentNode();
    drag(chess::squareAt(1, 6), chess::squareAt(1, 7));
    EXPECT_EQ(pane->currentNode(), at);
}
