// The real explorer under a window manager, driven with keys as a person does:
// a player is found in a real file, a game is chosen and played on, through a
// variation too, its positions are copied to the clipboard and compared with
// pgn-extract's, and the games found are exported through the real file dialog.
// A move typed at the end of a game and saved with Ctrl+S goes into the file
// in the game's place, every other byte kept; typed and then lost to a kill,
// it comes back at the next start.
#include "lib/chess/GameReader.h"
#include "lib/chess/San.h"
#include "lib/pgn_scan/PgnScan.h"
#include "testing/X11Desktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

const QString kFile = QStringLiteral(TARNEL_TESTDATA_DIR "/sources/vanreek_world_matches.pgn");

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pgnExtract()
{
    return QFile::exists("/usr/games/pgn-extract") ? QStringLiteral("/usr/games/pgn-extract")
                                                   : QStringLiteral("pgn-extract");
}

// The moves of each game pgn-extract writes, in long algebraic notation.
std::vector<QStringList> longAlgebraic(const QString& pgnFile, const QStringList& options = {})
{
    std::vector<QStringList> games;
    const QString output = run(pgnExtract(), options + QStringList{"-Wlalg", "--quiet", "--nocomments", pgnFile});
    QStringList moves;
    for (const QString& line : output.split(u'\n')) {
        if (line.startsWith(u'['))
            continue;
        for (const QString& word : line.split(u' ', Qt::SkipEmptyParts)) {
            if (word == "1-0" || word == "0-1" || word == "1/2-1/2" || word == "*") {
                games.push_back(moves);
                moves.clear();
            } else if (!word.endsWith(u'.') && !word.startsWith(u'$')) {  // not a move number, not a glyph
                moves.append(word);
            }
        }
    }
    return games;
}

// pgn-extract's FEN after these moves from the start.
std::string fenAfter(const QStringList& moves, const QDir& folder)
{
    const QString path = folder.filePath("line.pgn");
    QFile line(path);
    line.open(QIODevice::WriteOnly | QIODevice::Truncate);
    line.write("[Event \"?\"]\n[Site \"?\"]\n[Date \"?\"]\n[Round \"?\"]\n[White \"?\"]\n[Black \"?\"]\n"
               "[Result \"*\"]\n\n" +
               moves.join(u' ').toUtf8() + " *\n\n");
    line.close();
    const QString output = run(pgnExtract(), {"-F", "--quiet", path});
    const auto open = output.indexOf(QStringLiteral("{ \"")) + 2;  // the FEN comment after the last move
    return output.mid(open + 1, output.indexOf(u'"', open + 1) - open - 1).toStdString();
}

// Starts the real explorer on a file, with settings of its own (none from
// earlier runs), and waits for its window; 0 when none comes.
X11Desktop::Window startExplorer(X11Desktop& desktop, QProcess& explorer, const QDir& here, const QString& file)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", here.filePath("config"));
    environment.insert("XDG_RUNTIME_DIR", here.path());
    explorer.setProcessEnvironment(environment);
    explorer.start(TARNEL_TREE_DIR "/explorer/tarnel-explorer", {file});
    if (!explorer.waitForStarted())
        return 0;
    QStringList windows;
    const QString title = "^" + QRegularExpression::escape(QFileInfo(file).fileName()) + " ";
    (void)QTest::qWaitFor([&] { return !(windows = desktop.visibleWindows(title)).isEmpty(); }, 15000);
    return windows.isEmpty() ? 0 : windows.first().toULongLong();
}

// Exports the games listed through the real file dialog, naming the file as a user types it.
// Presses Ctrl+E until the export dialog comes: while a search still runs, the
// window says so in a message instead, which is closed before trying again.
QStringList openExportDialog(X11Desktop& desktop, X11Desktop::Window window)
{
    QStringList dialog;
    (void)QTest::qWaitFor(
        [&] {
            desktop.key(window, "ctrl+e");
            if (QTest::qWaitFor([&] { return !(dialog = desktop.visibleWindows("^Export found games$")).isEmpty(); },
                                2000))
                return true;
            for (const QString& message : desktop.visibleWindows("^Tarnel Explorer$"))
                desktop.key(message.toULongLong(), "Escape");
            return false;
        },
        20000);
    return dialog;
}

bool exportFoundGames(X11Desktop& desktop, X11Desktop::Window window, const QString& path)
{
    const QStringList dialog = openExportDialog(desktop, window);
    if (dialog.isEmpty())
        return false;
    QTest::qWait(300);
    xdotool({"type", path});
    desktop.key(dialog.first().toULongLong(), "Return");
    return true;
}

}  // namespace

TEST(ExplorerEndToEnd, FindsAPlayerReplaysAGameAndItsVariationAndExportsTheGamesFound)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display";
    if (run(pgnExtract(), {"-h"}).isEmpty() && !QFile::exists(pgnExtract()))
        GTEST_SKIP() << "needs pgn-extract";
    X11Desktop desktop;
    ASSERT_TRUE(desktop.startWindowManager());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir here(folder.path());

    // The games a player search for Kasparov finds, and the first one's lines.
    std::vector<pgn_scan::GameRecord> found;
    pgn_scan::Query query;
    query.texts.push_back(pgn_scan::playerCondition("Kasparov"));
    pgn_scan::scanFile(kFile.toStdString(), query, [&](const pgn_scan::GameRecord& game) { found.push_back(game); });
    ASSERT_GT(found.size(), 1u);
    const QByteArray source = readAll(kFile);
    QFile first(here.filePath("first.pgn"));
    ASSERT_TRUE(first.open(QIODevice::WriteOnly));
    first.write(source.mid(qsizetype(found[0].offset), qsizetype(found[0].length)));
    first.close();
    // The main line, then each variation of it as a line from the start.
    const auto lines = longAlgebraic(first.fileName(), {"--splitvariants", "1"});
    ASSERT_GE(lines.size(), 2u);
    const QStringList& mainLine = lines[0];
    const auto branchOf = [&](const QStringList& line) {  // moves it shares with the main line
        qsizetype shared = 0;
        while (shared < line.size() && shared < mainLine.size() && line[shared] == mainLine[shared])
            ++shared;
        return shared;
    };
    // The first variation of three moves or more.
    const auto longer = std::find_if(lines.begin() + 1, lines.end(),
                                     [&](const QStringList& line) { return line.size() - branchOf(line) >= 3; });
    ASSERT_NE(longer, lines.end());
    const QStringList& variation = *longer;
    const qsizetype branch = branchOf(variation);

    QProcess explorer;
    const EndAtExit end{explorer};
    const X11Desktop::Window window = startExplorer(desktop, explorer, here, kFile);
    ASSERT_NE(window, 0u);

    const auto copiedFen = [&] {
        run("xclip", {"-selection", "clipboard", "-i", "/dev/null"});
        desktop.key(window, "ctrl+shift+f");
        QString fen;
        (void)QTest::qWaitFor(
            [&] {
                return !(fen = run("xclip", {"-selection", "clipboard", "-o"}).trimmed()).isEmpty();
            },
            5000);
        return fen.toStdString();
    };
    const auto keys = [&](const QString& key, qsizetype times) {
        for (qsizetype i = 0; i < times; ++i)
            desktop.key(window, key);
    };

    desktop.key(window, "alt+p");
    xdotool({"type", "Kasparov"});
    desktop.key(window, "Return");
    // The window's commands work from the field the search was typed in (a
    // field takes Ctrl+E for itself unless told otherwise); the dialog comes
    // once the search has ended.
    const QStringList dialog = openExportDialog(desktop, window);
    ASSERT_FALSE(dialog.isEmpty());
    desktop.key(dialog.first().toULongLong(), "Escape");
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.visibleWindows("^Export found games$").isEmpty(); }, 5000));
    desktop.key(window, "Down");  // from the fields to the list: the first game is shown
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {  // its text, once it is there, copies
            desktop.key(window, "ctrl+shift+c");
            return run("xclip", {"-selection", "clipboard", "-o"}).contains(QString::fromStdString(found[0].black));
        },
        10000));
    desktop.key(window, "Return");  // on to its moves

    const qsizetype played = std::min<qsizetype>(12, mainLine.size());
    keys("Right", played);
    EXPECT_EQ(copiedFen(), fenAfter(mainLine.mid(0, played), here));

    // Into the variation: to the move it replaces, Down to the variation, two moves on.
    desktop.key(window, "Home");
    keys("Right", branch + 1);
    desktop.key(window, "Down");
    const qsizetype onward = 2;
    keys("Right", onward);
    EXPECT_EQ(copiedFen(), fenAfter(variation.mid(0, branch + 1 + onward), here));

    // Every game found, through the real file dialog, byte for byte.
    const QString exported = here.filePath("kasparov.pgn");
    ASSERT_TRUE(exportFoundGames(desktop, window, exported));
    QByteArray expected;
    for (const auto& game : found)
        expected += source.mid(qsizetype(game.offset), qsizetype(game.length));
    ASSERT_TRUE(QTest::qWaitFor([&] { return readAll(exported).size() == expected.size(); }, 10000));
    EXPECT_EQ(readAll(exported), expected);

    desktop.close(window);
    EXPECT_TRUE(explorer.waitForFinished(10000));
}

namespace {

// The board on the screen: the bounding box of its light and dark squares in
// the window's client area (root coordinates).
QRect boardOnScreen(X11Desktop& desktop, X11Desktop::Window window)
{
    const QRect client = desktop.clientRect(window);
    const QImage shot = desktop.grab(client);
    const auto isSquare = [](QRgb pixel) {
        return pixel == qRgb(240, 217, 181) || pixel == qRgb(181, 136, 99) || pixel == qRgb(247, 236, 116) ||
               pixel == qRgb(218, 195, 50);
    };
    QRect box;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            if (isSquare(shot.pixel(x, y)))
                box |= QRect(x, y, 2, 2);
    return box.translated(client.topLeft());
}

QPoint centreOf(const QRect& board, const char* square)
{
    const double cell = board.width() / 8.0;
    const int file = square[0] - 'a', rank = square[1] - '1';
    return {board.left() + int((file + 0.5) * cell), board.top() + int((7 - rank + 0.5) * cell)};
}

void dragOnScreen(const QRect& board, const char* from, const char* to)
{
    const QPoint a = centreOf(board, from), b = centreOf(board, to);
    xdotool({"mousemove", QString::number(a.x()), QString::number(a.y())});
    xdotool({"mousedown", "1"});
    xdotool({"mousemove", QString::number((a.x() + b.x()) / 2), QString::number((a.y() + b.y()) / 2)});
    xdotool({"mousemove", QString::number(b.x()), QString::number(b.y())});
    xdotool({"mouseup", "1"});
    QTest::qWait(200);
}

}  // namespace

TEST(ExplorerEndToEnd, MovesOnTheBoardTheTreeAndTheGamesWithAPosition)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display";
    X11Desktop desktop;
    ASSERT_TRUE(desktop.startWindowManager());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir here(folder.path());
    const QString file = QStringLiteral(TARNEL_TESTDATA_DIR "/sources/carlsen.pgn");
    const QString find = QStringLiteral(TARNEL_TREE_DIR "/tools/tarnel-find");

    QProcess explorer;
    const EndAtExit end{explorer};
    const X11Desktop::Window window = startExplorer(desktop, explorer, here, file);
    ASSERT_NE(window, 0u);
    // The tree Edit → Copy Tree gives, once it is the one expected (a tree is
    // built in milliseconds for a small file, but a busy machine may take longer).
    const auto copiedTree = [&](const QString& expected) {
        QString tree;
        (void)QTest::qWaitFor(
            [&] {
                run("xclip", {"-selection", "clipboard", "-i", "/dev/null"});
                desktop.key(window, "alt+e");
                desktop.key(window, "t");
                (void)QTest::qWaitFor(
                    [&] { return !(tree = run("xclip", {"-selection", "clipboard", "-o"})).isEmpty(); }, 2000);
                return tree == expected;
            },
            15000);
        return tree;
    };

    // From the start position of the board: two moves with the mouse, once it is drawn.
    QRect board;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (board = boardOnScreen(desktop, window)).width() > 100; }, 10000));
    dragOnScreen(board, "e2", "e4");
    dragOnScreen(board, "c7", "c5");
    const QString afterTwoMoves = run(find, {"--tree", "--moves", "e4 c5", file});
    EXPECT_EQ(copiedTree(afterTwoMoves), afterTwoMoves);

    // The tree's first move, played by keys: Ctrl+T twice gives the tree the keys.
    const QStringList firstLine = run(find, {"--tree", "--moves", "e4 c5", file}).split('\n')[1].split('\t');
    desktop.key(window, "ctrl+t");
    desktop.key(window, "ctrl+t");
    QTest::qWait(300);
    desktop.key(window, "Return");
    const QString line = "e4 c5 " + firstLine[0];
    const QString afterThree = run(find, {"--tree", "--moves", line, file});
    EXPECT_EQ(copiedTree(afterThree), afterThree);

    // The games with the board's position, exported, are tarnel-find's.
    desktop.key(window, "ctrl+shift+p");  // the export below waits for its search to end
    const QString exported = here.filePath("position.pgn");
    ASSERT_TRUE(exportFoundGames(desktop, window, exported));
    const QString expected = run(find, {"--pgn", "--moves", line, file});
    ASSERT_FALSE(expected.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return readAll(exported).size() == expected.toUtf8().size(); }, 10000));
    EXPECT_EQ(QString::fromUtf8(readAll(exported)), expected);

    desktop.close(window);
    EXPECT_TRUE(explorer.waitForFinished(10000));
}

namespace {

// A copy of the seven Tarrasch games in a folder of the test's own, with the
// places the scan gives its games, and what is there after a save.
struct GamesCopy {
    QTemporaryDir folder;
    QDir here{folder.path()};
    QString file = here.filePath("tarrasch.pgn");
    QByteArray before;
    std::vector<pgn_scan::GameRecord> games;

    bool make()
    {
        if (!folder.isValid() || !QFile::copy(QStringLiteral(TARNEL_TESTDATA_DIR "/sources/tarrasch7games.pgn"), file))
            return false;
        before = readAll(file);
        games = scan();
        return games.size() >= 3;
    }
    std::vector<pgn_scan::GameRecord> scan() const
    {
        std::vector<pgn_scan::GameRecord> found;
        pgn_scan::scanFile(file.toStdString(), {}, [&](const pgn_scan::GameRecord& game) { found.push_back(game); });
        return found;
    }
    static chess::Game gameIn(const QByteArray& text, const pgn_scan::GameRecord& record)
    {
        return chess::readGame(text.mid(qsizetype(record.offset), qsizetype(record.length)).toStdString());
    }
    // After a save of game `index`: every other byte as it was, and that game ends with `move` after `moves` of its own.
    void expectSaved(std::size_t index, std::size_t moves, const chess::Move& move) const
    {
        const QByteArray after = readAll(file);
        const std::vector<pgn_scan::GameRecord> now = scan();
        ASSERT_EQ(now.size(), games.size());
        EXPECT_EQ(after.left(qsizetype(now[index].offset)), before.left(qsizetype(games[index].offset)));
        EXPECT_EQ(after.mid(qsizetype(now[index + 1].offset)), before.mid(qsizetype(games[index + 1].offset)));
        const chess::Game saved = gameIn(after, now[index]);
        EXPECT_FALSE(saved.error);
        ASSERT_EQ(saved.mainLine().size(), moves + 1);
        EXPECT_EQ(saved.nodes[std::size_t(saved.mainLine().back())].move, move);
    }
};

// A legal move after the game's last, as a player types it.
chess::Move moveAfterEnd(const chess::Game& game)
{
    const chess::Position& last = game.nodes[std::size_t(game.mainLine().back())].position;
    return last.legalMoves().empty() ? chess::Move{} : last.legalMoves().front();
}

// Chooses game `index` of the list (once its text can be copied), goes to its
// end and types `move` there with Enter; the title then marks the change.
bool typeAtEnd(X11Desktop& desktop, X11Desktop::Window window, const GamesCopy& copy, std::size_t index,
               const chess::Move& move)
{
    desktop.key(window, "alt+p");
    for (std::size_t row = 0; row <= index; ++row)
        desktop.key(window, "Down");  // on to the list, then down its games
    const QString black = QString::fromStdString(copy.games[index].black);
    if (!QTest::qWaitFor(
            [&] {
                desktop.key(window, "ctrl+shift+c");
                return run("xclip", {"-selection", "clipboard", "-o"}).contains(black);
            },
            10000))
        return false;
    desktop.key(window, "Return");  // on to its moves
    desktop.key(window, "End");
    QTest::qWait(200);
    const chess::Game game = GamesCopy::gameIn(copy.before, copy.games[index]);
    xdotool({"type", QString::fromStdString(
                         chess::toSan(game.nodes[std::size_t(game.mainLine().back())].position, move))});
    desktop.key(window, "Return");
    return QTest::qWaitFor([&] { return !desktop.visibleWindows("^tarrasch\\.pgn\\* ").isEmpty(); }, 5000);
}

}  // namespace

TEST(ExplorerEndToEnd, AMoveTypedAtTheEndOfTheSecondGameIsSavedInItsPlace)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display";
    X11Desktop desktop;
    ASSERT_TRUE(desktop.startWindowManager());
    GamesCopy copy;
    ASSERT_TRUE(copy.make());
    const chess::Game second = GamesCopy::gameIn(copy.before, copy.games[1]);
    const chess::Move move = moveAfterEnd(second);
    ASSERT_FALSE(move.isNull());

    QProcess explorer;
    const EndAtExit end{explorer};
    const X11Desktop::Window window = startExplorer(desktop, explorer, copy.here, copy.file);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(typeAtEnd(desktop, window, copy, 1, move));
    desktop.key(window, "ctrl+s");
    ASSERT_TRUE(QTest::qWaitFor([&] { return readAll(copy.file) != copy.before; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !desktop.visibleWindows("^tarrasch\\.pgn ").isEmpty(); }, 5000));
    copy.expectSaved(1, second.mainLine().size(), move);

    desktop.close(window);
    EXPECT_TRUE(explorer.waitForFinished(10000));
}

TEST(ExplorerEndToEnd, AMoveTypedBeforeTheExplorerIsKilledComesBackAtTheNextStart)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display";
    X11Desktop desktop;
    ASSERT_TRUE(desktop.startWindowManager());
    GamesCopy copy;
    ASSERT_TRUE(copy.make());
    const chess::Game first = GamesCopy::gameIn(copy.before, copy.games[0]);
    const chess::Move move = moveAfterEnd(first);
    ASSERT_FALSE(move.isNull());
    // Beside the settings file, which startExplorer puts in a folder of the test's own.
    const QString kept = copy.here.filePath("config/Tarnel/Tarnel Explorer recovery.pgn");

    {
        QProcess explorer;
        const EndAtExit end{explorer};
        const X11Desktop::Window window = startExplorer(desktop, explorer, copy.here, copy.file);
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(typeAtEnd(desktop, window, copy, 0, move));
        // Kept a few seconds after the change, then killed as a crash kills.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(kept); }, 20000));
        explorer.kill();
        ASSERT_TRUE(explorer.waitForFinished(10000));
        EXPECT_EQ(explorer.exitStatus(), QProcess::CrashExit);
    }
    EXPECT_EQ(readAll(copy.file), copy.before);

    // Started again, it offers the change back; Enter restores it, Ctrl+S saves it in its place.
    QProcess explorer;
    const EndAtExit end{explorer};
    const X11Desktop::Window window = startExplorer(desktop, explorer, copy.here, copy.file);
    ASSERT_NE(window, 0u);
    QStringList offer;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !(offer = desktop.visibleWindows("^Tarnel Explorer$")).isEmpty(); }, 15000));
    desktop.key(offer.first().toULongLong(), "Return");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !desktop.visibleWindows("^tarrasch\\.pgn\\* ").isEmpty(); }, 10000));
    desktop.key(window, "ctrl+s");
    ASSERT_TRUE(QTest::qWaitFor([&] { return readAll(copy.file) != copy.before; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(kept); }, 5000));
    copy.expectSaved(0, first.mainLine().size(), move);

    desktop.close(window);
    EXPECT_TRUE(explorer.waitForFinished(10000));
}
