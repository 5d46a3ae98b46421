// The real Tarnel program under a reparenting window manager (openbox): the
// game-text and memory windows come back at their recorded outer places, and
// runs in which the user moves nothing leave the settings file as it was.
#include "qt/platform/X11WindowSystem.h"
#include "testing/ProgramTree.h"
#include "testing/X11Desktop.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int lineCount(const QString& path)
{
    return int(readFile(path).count('\n'));
}

}  // namespace

// With openbox, whose frames differ between the fixed and the sizable windows,
// and with no window manager at all.
class TarnelWindowPlaces : public ::testing::TestWithParam<bool> {};

TEST_P(TarnelWindowPlaces, TextAndMemoryWindowsComeBackWhereRecordedRunAfterRun)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display";
    X11Desktop desktop;
    if (GetParam()) {
        ASSERT_TRUE(desktop.startWindowManager());
    } else if (desktop.windowManagerRuns()) {
        GTEST_SKIP() << "a window manager runs on this display";
    }
    X11WindowSystem windows;

    QTemporaryDir root;
    ASSERT_EQ(makePrivateTree(root.path(), {"Tarnel/Tarnel", "Release/libTarnel.so", "dataTarnel/book_x_xx.pgn"}), "");
    const QString settingsPath = root.filePath(QStringLiteral("Tarnel/pamet.pam"));
    {
        // Text window: top 6000, left 300, height 4500, width 9000; memory window:
        // top 1500, left 7000 (466.67 pixels, so rounded once to 7005).
        QFile settings(settingsPath);
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(
            "-100\r\n-100\r\n6000\r\n300\r\n4500\r\n9000\r\n1500\r\n7000\r\n-100\r\n-100\r\n\"\"\r\n-1,\"nic\"\r\n");
    }
    const QRect textOuter(20, 400, 600, 300);  // pixels at 15 twips each
    const QPoint memoryTopLeft(467, 100);

    const QProcessEnvironment environment = privateTreeEnvironment(root.path());
    const QString record = root.filePath(QStringLiteral("board.txt"));
    QProcess board;
    const EndAtExit endBoard{board};
    ASSERT_TRUE(startBoardProgram(board, environment, {QStringLiteral("--record"), record}));

    // Shows a window by clicking a button of the main window, checks where it
    // came up, and closes it from its frame.
    auto showAndClose = [&](X11Desktop::Window main, QPoint button, const QString& title, auto placedRight) {
        desktop.click(main, button.x(), button.y());
        QStringList shown;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (shown = desktop.visibleWindows(title)).size() == 1; }, 10000))
            << title.toStdString();
        const auto window = shown.first().toULongLong();
        QRect outer;
        EXPECT_TRUE(QTest::qWaitFor([&] { return placedRight(outer = windows.outerRect(window)); }, 3000))
            << title.toStdString() << " at " << outer.x() << "," << outer.y() << " " << outer.width() << "x"
            << outer.height();
        desktop.close(window);
        ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.visibleWindows(title).isEmpty(); }, 10000));
    };

    QByteArray firstWritten;
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        QProcess tarnel;
        tarnel.setProcessEnvironment(environment);
        const int resets = lineCount(record);
        tarnel.start(root.filePath(QStringLiteral("Tarnel/Tarnel")), {});
        const EndAtExit endTarnel{tarnel};
        QStringList mains;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (mains = desktop.visibleWindows("^Tarnel$")).size() == 1; }, 10000));
        const auto main = mains.first().toULongLong();
        // The main window at its design place, 7605 and 1845 twips.
        EXPECT_TRUE(QTest::qWaitFor([&] { return windows.outerRect(main).topLeft() == QPoint(507, 123); }, 3000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return lineCount(record) == resets + 1; }, 10000));  // New at start-up
        desktop.key(main, QStringLiteral("alt+s"));                                            // finds the first game
        ASSERT_TRUE(QTest::qWaitFor([&] { return lineCount(record) == resets + 2; }, 10000));

        for (int twice = 0; twice < 2; ++twice) {
            showAndClose(main, QPoint(132, 68), QStringLiteral("^Text$"), [&](QRect r) { return r == textOuter; });
            showAndClose(main, QPoint(132, 44), QStringLiteral("^Administrating the games memory$"),
                         [&](QRect r) { return r.topLeft() == memoryTopLeft; });
        }
        desktop.close(main);
        ASSERT_TRUE(tarnel.waitForFinished(10000));

        const QByteArray written = readFile(settingsPath);
        if (run == 1) {
            EXPECT_TRUE(written.startsWith("-100\r\n-100\r\n6000\r\n300\r\n4500\r\n9000\r\n1500\r\n7005\r\n"))
                << written.toStdString();
            firstWritten = written;
        } else {
            EXPECT_EQ(written.toStdString(), firstWritten.toStdString());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, TarnelWindowPlaces, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Openbox" : "NoWindowManager"; });
