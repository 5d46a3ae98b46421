// The real Lisvor program under a reparenting window manager (openbox): the
// window opens at its recorded outer place, or at its design place, although
// the file dialog runs before it is shown; runs in which nothing is moved
// leave the settings file as it was.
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

}  // namespace

TEST(LisvorWindowPlace, OpensWhereRecordedOrDesignedRunAfterRun)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display";
    X11Desktop desktop;
    ASSERT_TRUE(desktop.startWindowManager());
    X11WindowSystem windows;

    QTemporaryDir root;
    ASSERT_EQ(makePrivateTree(root.path(), {"Lisvor/Lisvor", "data/navara_svidler2012.pgn"}), "");
    const QString game = root.filePath("data/navara_svidler2012.pgn");

    const QProcessEnvironment environment = privateTreeEnvironment(root.path());
    QProcess board;
    const EndAtExit endBoard{board};
    ASSERT_TRUE(startBoardProgram(board, environment));

    const struct {
        QByteArray top, left;
        QPoint outer;
    } cases[] = {
        {"3000", "1500", QPoint(100, 200)},  // recorded, in twips: 15 to a pixel
        {"-100", "-100", QPoint(507, 123)},  // the design place, 7605 and 1845 twips
    };
    const QString settingsPath = root.filePath("Lisvor/pamet.pam");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.top.toStdString());
        const QByteArray settings = c.top + "\r\n" + c.left + "\r\n-100\r\n-100\r\n\"" + game.toLocal8Bit() + "\"\r\n";
        QFile file(settingsPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(settings);
        file.close();
        for (int run = 1; run <= 2; ++run) {
            QProcess lisvor;
            lisvor.setProcessEnvironment(environment);
            lisvor.start(root.filePath("Lisvor/Lisvor"), {});
            const EndAtExit endLisvor{lisvor};
            QStringList dialog;
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return (dialog = desktop.visibleWindows("^The file $")).size() == 1; }, 10000));
            desktop.key(dialog.first().toULongLong(), QStringLiteral("Return"));
            QStringList main;
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return (main = desktop.visibleWindows("^Lisvor$")).size() == 1; }, 10000));
            const auto window = main.first().toULongLong();
            QRect outer;
            EXPECT_TRUE(QTest::qWaitFor([&] { return (outer = windows.outerRect(window)).topLeft() == c.outer; }, 3000))
                << "run " << run << ": " << outer.x() << "," << outer.y();
            desktop.close(window);
            ASSERT_TRUE(lisvor.waitForFinished(10000));
            EXPECT_EQ(readFile(settingsPath).toStdString(), settings.toStdString()) << "run " << run;
        }
    }
}
