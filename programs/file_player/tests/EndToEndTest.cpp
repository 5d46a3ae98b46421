// The real Lisvor program and the real board program on the test display: the
// file named by the settings file is confirmed in the real file dialog and its
// game is played to the result on the board.
#include "testing/ProgramTree.h"
#include "testing/X11Desktop.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

constexpr int WaitMs = 15000;

// The visible windows whose whole title is this one (a regular expression).
QStringList visibleWindows(const QString& titlePattern)
{
    return xdotool({"search", "--onlyvisible", "--name", titlePattern}).split(u'\n', Qt::SkipEmptyParts);
}

// Waits for a visible window of this title; its id, or empty after WaitMs.
QString waitForWindow(const QString& titlePattern)
{
    return xdotool({"search", "--sync", "--onlyvisible", "--name", titlePattern}).section(u'\n', 0, 0);
}

QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromLatin1(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// Polls until the condition holds; false after WaitMs.
template <typename Condition>
bool waitFor(Condition condition)
{
    for (int waited = 0; waited < WaitMs; waited += 20) {
        if (condition())
            return true;
        QThread::msleep(20);
    }
    return condition();
}

}  // namespace

TEST(LisvorEndToEnd, PlaysTheConfirmedFileToItsResultOnTheBoardProgram)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X display";

    // A tree of our own, so that the settings file and the lock stay in it.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_EQ(makePrivateTree(root.path(), {"Lisvor/Lisvor", "data/navara_svidler2012.pgn"}), "");
    const QDir tree(root.path());
    const QString program = tree.filePath("Lisvor/Lisvor");
    const QString game = tree.filePath("data/navara_svidler2012.pgn");
    QFile settings(tree.filePath("Lisvor/pamet.pam"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("-100\r\n-100\r\n-100\r\n-100\r\n\"" + game.toLocal8Bit() + "\"\r\n");
    settings.close();

    const QProcessEnvironment environment = privateTreeEnvironment(root.path());
    const QString record = tree.filePath("record.txt");
    QProcess board;
    const EndAtExit endBoard{board};
    ASSERT_TRUE(startBoardProgram(board, environment, {QStringLiteral("--record"), record}));

    QProcess lisvor;
    lisvor.setProcessEnvironment(environment);
    lisvor.start(program, {});
    ASSERT_TRUE(lisvor.waitForStarted());
    const EndAtExit endLisvor{lisvor};

    // The dialog opens before the main window, with LastFile filled in.
    const QString dialog = waitForWindow("^The file $");
    ASSERT_FALSE(dialog.isEmpty());
    xdotool({"windowfocus", "--sync", dialog});
    xdotool({"key", "Return"});
    const QString main = waitForWindow("^Lisvor$");
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(waitFor([&] { return readLines(record) == QStringList{"1085 1026 0"}; }));

    // 41 moves of White and 41 of Black, then the result 0-1.
    constexpr int HalfMoves = 82;
    xdotool({"windowfocus", "--sync", main});
    for (int played = 1; played <= HalfMoves; ++played) {
        xdotool({"key", "alt+m"});
        ASSERT_TRUE(waitFor([&] { return readLines(record).size() == played + 1; })) << "move " << played;
    }
    xdotool({"key", "alt+m"});
    // The result's message box bears the program's title too.
    EXPECT_TRUE(waitFor([] { return visibleWindows("^Lisvor$").size() == 2; }));

    const QStringList lines = readLines(record);
    ASSERT_EQ(lines.size(), HalfMoves + 1);
    EXPECT_EQ(lines[0], "1085 1026 0");
    EXPECT_EQ(lines[1], "1094 2602 0");           // 1. Nf3
    EXPECT_EQ(lines[2], "1094 10797 0");          // 1... Nf6
    EXPECT_EQ(lines[29], "1094 6416 0");          // 15. O-O-O
    EXPECT_EQ(lines[HalfMoves], "1094 13856 0");  // 41... Qe1+
    for (const QString& line : lines.mid(1))
        EXPECT_TRUE(line.startsWith("1094 ") && line.endsWith(" 0")) << line.toStdString();
}
