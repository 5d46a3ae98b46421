// The engine beside the board, as the window drives it: lines that follow the
// board, a line clicked played on it, a game annotated with its graph and
// marks, and a file's own evaluations shown at once. Real Stockfish; skipped,
// saying why, only where it is not installed.
#include "programs/explorer/window/AnalysisPane.h"
#include "programs/explorer/window/EvalBar.h"
#include "programs/explorer/window/EvalGraph.h"
#include "programs/explorer/window/GamePane.h"
#include "programs/explorer/window/tests/ExplorerFixture.h"
#include "testing/ExternalPrograms.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QTextBrowser>
#include <QUrl>

namespace {

const char* const kFoolsMate = "[Event \"fools\"]\n[White \"a\"]\n[Black \"b\"]\n[Result \"0-1\"]\n\n"
                               "1. f3 e5 2. g4 Qh4# 0-1\n";

class AnalysisTest : public ExplorerTest {
protected:
    void SetUp() override
    {
        ExplorerTest::SetUp();
        program = testkit::stockfishProgram();
        if (program.empty())
            GTEST_SKIP() << "Stockfish is not installed (Debian package stockfish)";
        engine::EngineOptions options;
        options.program = program;
        options.lines = 2;
        window->analysis()->setOptions(options);
    }
    // Waits until the pane shows lines for the board's position.
    bool linesForBoard(int timeoutMs = 10000)
    {
        return QTest::qWaitFor(
            [&] {
                const engine::LiveSnapshot& shown = window->analysis()->shown();
                return !shown.analysis.lines.empty() && shown.fen == window->gamePane()->currentPosition().fen();
            },
            timeoutMs);
    }

    std::string program;
};

}  // namespace

TEST_F(AnalysisTest, LinesFollowTheBoardAndAClickedMoveIsPlayed)
{
    writeAll(folder.filePath("fools.pgn"), kFoolsMate);
    openAndWait(folder.filePath("fools.pgn"));
    chooseRow(0);
    window->setAnalysing(true);
    EXPECT_TRUE(window->gamePane()->evalBar()->isVisibleTo(window.get()));
    ASSERT_TRUE(linesForBoard());
    EXPECT_EQ(window->analysis()->shown().analysis.lines.size(), 2u);  // two lines asked for
    EXPECT_TRUE(window->analysis()->lines()->toPlainText().contains("1. "));

    // Each step of the board: lines for the new position.
    for (int step = 0; step < 3; ++step) {
        window->gamePane()->forward();
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(linesForBoard()) << step;
        std::printf("first line after a step: %lld ms\n", static_cast<long long>(clock.elapsed()));
    }
    // After 2. g4 Black mates in one: "#−1" from White's side, the bar at its end.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto& lines = window->analysis()->shown().analysis.lines;
            return !lines.empty() && lines[0].score == engine::Score{engine::Score::Kind::Mate, -1};
        },
        10000));
    EXPECT_TRUE(window->analysis()->lines()->toPlainText().contains(u"#\u22121 d"));
    ASSERT_TRUE(window->gamePane()->evalBar()->score());
    EXPECT_EQ(window->gamePane()->evalBar()->score()->kind, engine::Score::Kind::Mate);

    // Back to the start, and a click on the second move of the first line plays both moves.
    window->gamePane()->toStart();
    ASSERT_TRUE(linesForBoard());
    const std::vector<chess::Move> line = window->analysis()->shown().analysis.lines[0].moves;
    ASSERT_GE(line.size(), 2u);
    emit window->analysis()->lines()->anchorClicked(QUrl(QStringLiteral("move:0:1")));
    chess::Position expected = chess::Position::starting();
    expected.play(line[0]);
    expected.play(line[1]);
    EXPECT_EQ(window->gamePane()->currentPosition().fen(), expected.fen());

    // Off: the pane says so, the bar goes.
    window->setAnalysing(false);
    EXPECT_FALSE(window->gamePane()->evalBar()->isVisibleTo(window.get()));
    EXPECT_FALSE(window->analysis()->active());
}

TEST_F(AnalysisTest, AGameAnnotatedGetsItsGraphMarksAndEvaluations)
{
    writeAll(folder.filePath("fools.pgn"), kFoolsMate);
    openAndWait(folder.filePath("fools.pgn"));
    chooseRow(0);
    EXPECT_FALSE(window->gamePane()->evalGraph()->isVisibleTo(window.get()));
    prompts.numberAnswer = 10;
    QSignalSpy annotated(window.get(), &ExplorerWindow::annotationFinished);
    window->annotateGame();
    ASSERT_TRUE(annotated.wait(60000));
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join('\n').toStdString();
    EXPECT_TRUE(window->gamePane()->evalGraph()->isVisibleTo(window.get()));
    EXPECT_TRUE(window->statusText().contains("1 blunder,")) << window->statusText().toStdString();

    const chess::Game& game = window->gamePane()->game();
    const std::vector<int> line = game.mainLine();
    EXPECT_EQ(game.nodes[std::size_t(line[3])].nags, std::vector<int>{4});  // 2. g4??
    window->copyPgn();
    const QString pgn = QApplication::clipboard()->text();
    EXPECT_TRUE(pgn.contains("g4 $4 {[%eval #-1]}") || pgn.contains("g4 $4\n{[%eval #-1]}")) << pgn.toStdString();
    // The engine's better line stands beside the blunder; the whole annotation is one change.
    EXPECT_EQ(game.nodes[std::size_t(line[2])].children.size(), 2u);
    EXPECT_TRUE(window->gamePane()->modified());
    window->gamePane()->undo();
    EXPECT_EQ(window->gamePane()->game().nodes[std::size_t(line[2])].children.size(), 1u);
    EXPECT_TRUE(window->gamePane()->game().nodes[std::size_t(line[3])].nags.empty());
    EXPECT_FALSE(window->gamePane()->evalGraph()->isVisibleTo(window.get()));
    EXPECT_FALSE(window->gamePane()->modified());
    window->gamePane()->redo();

    // A click on the graph goes to the move under it.
    EvalGraph* graph = window->gamePane()->evalGraph();
    graph->resize(400, 80);
    QTest::mouseClick(graph, Qt::LeftButton, {}, QPoint(int(3 * 399 / 4.0), 40));
    EXPECT_EQ(window->gamePane()->currentNode(), line[3]);

    // Written out and opened again, the file shows its graph at once.
    writeAll(folder.filePath("annotated.pgn"), pgn.toUtf8());
    openAndWait(folder.filePath("annotated.pgn"));
    chooseRow(0);
    EXPECT_TRUE(window->gamePane()->evalGraph()->isVisibleTo(window.get()));
    EXPECT_EQ(window->gamePane()->evaluations()[3], (engine::Score{engine::Score::Kind::Mate, -1}));
}

TEST_F(ExplorerTest, AMissingEngineIsSaidInThePaneAndNothingHangs)
{
    engine::EngineOptions options;
    options.program = "/nonexistent/engine";
    window->analysis()->setOptions(options);
    window->setAnalysing(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->analysis()->shown().error.empty(); }, 5000));
    EXPECT_TRUE(window->analysis()->lines()->toPlainText().contains(
        "/nonexistent/engine: cannot be started: No such file or directory"));
    // Annotating says it too, once.
    writeAll(folder.filePath("fools.pgn"), kFoolsMate);
    openAndWait(folder.filePath("fools.pgn"));
    chooseRow(0);
    QSignalSpy annotated(window.get(), &ExplorerWindow::annotationFinished);
    window->annotateGame();
    ASSERT_TRUE(annotated.wait(10000));
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].contains("cannot be started"));
}

TEST_F(ExplorerTest, ClosingTheWindowEndsEveryEngineEvenOneThatFloodsAndIgnoresStop)
{
    // An engine that answers the handshake, then on "go" writes info lines for ever without reading on.
    const QString pids = folder.filePath("pids");
    const QString engine = folder.filePath("flood.sh");
    writeAll(engine, "#!/bin/bash\necho $$ >> '" + pids.toUtf8() + "'\n"
                     "while read -r line; do\n  case \"$line\" in\n"
                     "    uci) echo 'id name Flood'; echo uciok;;\n    isready) echo readyok;;\n"
                     "    go*) while true; do echo 'info depth 1 score cp 10 pv e2e4'; done;;\n  esac\ndone\n");
    ASSERT_TRUE(QFile::setPermissions(engine, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    engine::EngineOptions options;
    options.program = engine.toStdString();
    window->analysis()->setOptions(options);
    writeAll(folder.filePath("fools.pgn"), kFoolsMate);
    openAndWait(folder.filePath("fools.pgn"));
    chooseRow(0);
    // Analyse twice, and annotate beside it.
    window->setAnalysing(true);
    window->setAnalysing(false);
    window->setAnalysing(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->analysis()->shown().analysis.lines.empty(); }, 10000));
    window->annotateGame();
    const auto started = [&] {
        QFile file(pids);
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).split('\n', Qt::SkipEmptyParts)
                                              : QStringList();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return started().size() >= 2; }, 10000));

    window->close();
    window.reset();
    const auto running = [&] {
        int alive = 0;
        for (const QString& pid : started())
            alive += QFile::exists("/proc/" + pid);
        return alive;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return running() == 0; }, 3000)) << running() << " engines still running";
}
