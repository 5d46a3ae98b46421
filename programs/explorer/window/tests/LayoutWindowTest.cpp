// What the user sees of the explorer's windows at a small and a large screen,
// offscreen: every column shows its values whole and in sight, the windows
// fit their screen, the board keeps its place and the bar beside it its height.
#include "lib/pgn_scan/GameRecord.h"
#include "programs/explorer/window/EvalBar.h"
#include "programs/explorer/window/EvalGraph.h"
#include "programs/explorer/window/GamePane.h"
#include "programs/explorer/window/MoveListView.h"
#include "programs/explorer/window/PlayersDialog.h"
#include "programs/explorer/window/RepeatsDialog.h"
#include "programs/explorer/window/TreePane.h"
#include "programs/explorer/window/tests/ExplorerFixture.h"
#include "qt/board_view/BoardView.h"

#include <QHeaderView>
#include <algorithm>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTreeView>

namespace {

// The columns of a view that cut a value or a title of theirs, as "column: what it needs > its width".
std::string cutColumns(QAbstractItemView& view, QHeaderView& header, const std::vector<int>& skipped = {})
{
    QStringList cut;
    for (int column = 0; column < view.model()->columnCount(); ++column) {
        if (header.isSectionHidden(column) || std::count(skipped.begin(), skipped.end(), column))
            continue;
        const int width = header.sectionSize(column);
        const int needed = std::max(view.sizeHintForColumn(column), header.sectionSizeHint(column));
        if (needed > width)
            cut.append(QStringLiteral("%1: %2 > %3")
                           .arg(view.model()->headerData(column, Qt::Horizontal).toString())
                           .arg(needed)
                           .arg(width));
    }
    return cut.join(QStringLiteral("; ")).toStdString();
}

}  // namespace

TEST_F(ExplorerTest, TheListShowsEveryColumnWithoutScrollingSideways)
{
    // The first window on a screen of 1024 x 768, and the one of 1600 x 1000 before it took the screen's room.
    for (const QSize size : {QSize(972, 729), QSize(1200, 900)}) {
        openWindow();
        window->resize(size);
        window->show();
        openAndWait(sourceFile("vanreek_world_matches.pgn"));
        QTest::qWait(0);
        EXPECT_EQ(window->table()->horizontalScrollBar()->maximum(), 0) << size.width();
    }
    // With the room a screen of 1600 x 1000 gives, every value is whole besides.
    openWindow();
    window->resize(ExplorerWindow::firstSize(QSize(1600, 1000)));
    window->show();
    openAndWait(sourceFile("vanreek_world_matches.pgn"));
    QTest::qWait(0);
    EXPECT_EQ(window->table()->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(cutColumns(*window->table(), *window->table()->horizontalHeader(), {GamesModel::kOpeningColumn}), "");
}

TEST_F(ExplorerTest, TheTreesColumnsShowTheirValuesWhole)
{
    // One game: each move is played in all of the games, 100.0%, and White scores 100.0%.
    writeAll(folder.filePath("one.pgn"), "[White \"A\"]\n[Black \"B\"]\n[Result \"1-0\"]\n\n1. e4 e5 1-0\n");
    window->show();
    QSignalSpy complete(window->tree(), &TreePane::treeFinished);
    openAndWait(folder.filePath("one.pgn"));
    ASSERT_TRUE(complete.wait(10000));
    QTableWidget* tree = window->tree()->table();
    ASSERT_EQ(tree->rowCount(), 1);
    ASSERT_EQ(tree->item(0, 2)->text(), "100.0%");
    EXPECT_EQ(cutColumns(*tree, *tree->horizontalHeader(), {3}), "");  // the results are a bar
}

TEST_F(ExplorerTest, TheTreeShowsItsColumnsWithoutScrollingSideways)
{
    // A narrow tree keeps the columns it always had and leaves out some of
    // the ones a move's tooltip gives; at 1600 x 1000 it shows them all.
    const QSize large = ExplorerWindow::firstSize(QSize(1600, 1000));
    for (const QSize size : {QSize(972, 729), QSize(1200, 900), large}) {
        SCOPED_TRACE(size.width());
        openWindow();
        window->resize(size);
        window->show();
        QSignalSpy complete(window->tree(), &TreePane::treeFinished);
        openAndWait(sourceFile("vanreek_world_matches.pgn"));
        ASSERT_TRUE(complete.count() > 0 || complete.wait(10000));
        QTest::qWait(0);
        QTableWidget* tree = window->tree()->table();
        EXPECT_EQ(tree->horizontalScrollBar()->maximum(), 0);
        QStringList hidden;
        for (int column = 0; column < tree->columnCount(); ++column)
            if (tree->isColumnHidden(column))
                hidden.append(tree->horizontalHeaderItem(column)->text());
        for (const QString& column : hidden)
            EXPECT_TRUE(QStringList({"Draws", "Perf", "Avg year"}).contains(column)) << column.toStdString();
        if (size == large)
            EXPECT_EQ(hidden.join(' ').toStdString(), "");
    }
}

TEST_F(ExplorerTest, ThePlayersWindowFitsTheScreenWithEveryColumnInSight)
{
    window->show();
    openAndWait(sourceFile("vanreek_world_matches.pgn"));
    PlayersDialog* players = window->showPlayers();
    QTest::qWait(0);
    const QSize room = players->screen()->availableGeometry().size();
    EXPECT_LE(players->frameGeometry().width(), room.width());
    EXPECT_LE(players->frameGeometry().height(), room.height());
    QTableView* table = players->table();
    EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);
    const int spellings = table->model()->columnCount() - 1;  // cut where long, whole in its tooltip
    EXPECT_EQ(cutColumns(*table, *table->horizontalHeader(), {spellings}), "");
}

TEST_F(ExplorerTest, TheDuplicatesShowSixDigitGameNumbersWhole)
{
    // The last of 100,001 games repeats the first.
    GameList list;
    pgn_scan::GameRecord game;
    game.white = "Kasparov, Garry";
    game.black = "Short, Nigel";
    game.result = "1-0";
    game.event = "Times World Championship";
    game.site = "London";
    game.date = "1993.09.07";
    game.round = "1";
    for (int i = 0; i <= 100000; ++i) {
        list.append(game);
        game.round = std::to_string(i + 2);
    }
    Repeats repeats;
    for (std::uint32_t found = 0; found <= 100000; ++found)
        repeats.firstOf.push_back(found);
    repeats.firstOf.back() = 0;
    repeats.groups = repeats.repeats = 1;
    RepeatsDialog dialog(window.get());
    dialog.setRepeats(list, repeats);
    dialog.show();
    QTest::qWait(0);
    QAbstractItemModel* groups = dialog.groups()->model();
    ASSERT_EQ(groups->index(1, 0, groups->index(0, 0)).data().toString(), "No. 100001");
    EXPECT_EQ(cutColumns(*dialog.groups(), *dialog.groups()->header()), "");
}

TEST_F(ExplorerTest, TheBoardKeepsItsPlaceHoweverLongTheHeadline)
{
    const QByteArray names(60, 'n');
    writeAll(folder.filePath("two.pgn"), "[Event \"E\"]\n[White \"A\"]\n[Black \"B\"]\n\n1. e4 *\n\n"
                                         "[Event \"The " + names + " Memorial\"]\n[Site \"" + names +
                                             "\"]\n[White \"" + names + ", A\"]\n[Black \"" + names +
                                             ", B\"]\n[WhiteElo \"2800\"]\n\n1. e4 *\n");
    window->show();
    openAndWait(folder.filePath("two.pgn"));
    const auto boardPlace = [&] {
        BoardView* board = window->gamePane()->board();
        return QRect(board->mapTo(window.get(), QPoint()), board->size());
    };
    chooseRow(0);
    QTest::qWait(0);
    const QRect shortHeadline = boardPlace();
    chooseRow(1);
    QTest::qWait(0);
    EXPECT_EQ(boardPlace(), shortHeadline);
}

TEST_F(ExplorerTest, TheBarBesideTheBoardIsAsTallAsItsSquares)
{
    window->show();
    openAndWait(sourceFile("tarrasch7games.pgn"));
    chooseRow(0);
    GamePane* pane = window->gamePane();
    pane->evalBar()->show();
    for (const QSize size : {QSize(1000, 800), QSize(1000, 1100), QSize(700, 1000)}) {
        window->resize(size);
        QTest::qWait(0);
        const BoardView* board = pane->board();
        const QRectF squares = board->squareRect(0).united(board->squareRect(63));
        const int top = board->mapTo(window.get(), QPoint()).y() + qRound(squares.top());
        const QRect bar(pane->evalBar()->mapTo(window.get(), QPoint()), pane->evalBar()->size());
        EXPECT_NEAR(bar.top(), top, 1) << size.height();
        EXPECT_NEAR(bar.height(), squares.height(), 1) << size.height();
    }
}

TEST_F(ExplorerTest, TheMovesWrapWithNothingToScrollSideways)
{
    // Games whose moves, wrapped to the width the first window on a screen of
    // 1024 x 768 gives them, came out a pixel wider than the view.
    window->resize(972, 729);
    window->show();
    openAndWait(sourceFile("vanreek_world_matches.pgn"));
    MoveListView* moves = window->gamePane()->moveList();
    for (int row = 44; row < 52; ++row) {
        chooseRow(row);
        QTest::qWait(0);
        EXPECT_FALSE(moves->horizontalScrollBar()->isVisible()) << row;
    }
}

TEST_F(ExplorerTest, TheGraphNumbersItsMovesAndLabelsItsScale)
{
    EvalGraph graph;
    graph.resize(400, graph.sizeHint().height());
    // A game given from Black's 20th move, 61 positions: moves 20 to 50.
    graph.setStart(20, false);
    graph.setCurve(std::vector<std::optional<double>>(61, 0.0), {});
    const QRect plot = graph.plotArea();
    const QFontMetrics metrics = graph.fontMetrics();
    EXPECT_GE(plot.left(), metrics.horizontalAdvance(QStringLiteral("\u22121")));  // room for +1 and −1 at the left
    EXPECT_LE(plot.bottom() + metrics.height(), graph.height());      // and for the moves' numbers under it
    const std::vector<EvalGraph::Tick> ticks = graph.moveTicks();
    ASSERT_GE(ticks.size(), 3u);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        // White's move n is the (2n - 1)th half-move, 39 of them before the start.
        EXPECT_EQ(ticks[i].index, 2 * ticks[i].move - 1 - 39);
        EXPECT_EQ(graph.indexAt(int(graph.xOf(ticks[i].index))), ticks[i].index);
        if (i > 0) {  // far enough apart to be read
            EXPECT_GT(graph.xOf(ticks[i].index) - graph.xOf(ticks[i - 1].index),
                      metrics.horizontalAdvance(QString::number(ticks[i].move)));
        }
    }
    EXPECT_GE(ticks.front().move, 21);
    EXPECT_LE(ticks.back().move, 50);
}
