// The real Tarnel and Lisvor programs refuse each other at every moment of
// their start-up: while the first one still shows a start-up box or the file
// dialog, the second one shows its refusal and ends.
#include "testing/ProgramTree.h"
#include "testing/X11Desktop.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Case {
    const char* first;       // started first
    bool firstHasSettings;   // without a settings file it shows the "Warning" box
    const char* firstShows;  // title of what it shows while the second one starts
    const char* second;
};

}  // namespace

TEST(MutualRefusal, TheSecondProgramRefusesWhileTheFirstIsStillStarting)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display";
    X11Desktop desktop;
    ASSERT_TRUE(desktop.startWindowManager());

    const Case cases[] = {
        {"Lisvor", false, "^Warning$", "Tarnel"},
        {"Lisvor", true, "^The file $", "Tarnel"},
        {"Tarnel", false, "^Warning$", "Lisvor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " showing " + c.firstShows);
        QTemporaryDir root;
        ASSERT_EQ(makePrivateTree(root.path(), {"Tarnel/Tarnel", "Lisvor/Lisvor", "Release/libTarnel.so",
                                                "dataTarnel/book_x_xx.pgn"}),
                  "");
        QDir(root.path()).mkpath(QStringLiteral("data"));  // Lisvor's folder of games, empty
        // Settings files under which a program that did not refuse would go on
        // without a box: Tarnel to its main window, Lisvor to its file dialog.
        const QByteArray settings[] = {
            "-100\r\n-100\r\n-100\r\n-100\r\n-100\r\n-100\r\n-100\r\n-100\r\n-100\r\n-100\r\n\"\"\r\n-1,\"nic\"\r\n",
            "-100\r\n-100\r\n-100\r\n-100\r\n\"\"\r\n"};
        for (int i = 0; i < 2; ++i) {
            const QString program = QLatin1String(i == 0 ? "Tarnel" : "Lisvor");
            if (program == QLatin1String(c.first) && !c.firstHasSettings)
                continue;
            QFile file(root.filePath(program + "/pamet.pam"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(settings[i]);
        }

        const QProcessEnvironment environment = privateTreeEnvironment(root.path());
        QProcess board, first, second;
        for (QProcess* p : {&first, &second})
            p->setProcessEnvironment(environment);
        const EndAtExit endBoard{board};
        ASSERT_TRUE(startBoardProgram(board, environment));

        first.start(root.filePath(QString::fromLatin1(c.first) + u'/' + QLatin1String(c.first)), {});
        const EndAtExit endFirst{first};
        ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.visibleWindows(c.firstShows).size() == 1; }, 10000));

        second.start(root.filePath(QString::fromLatin1(c.second) + u'/' + QLatin1String(c.second)), {});
        const EndAtExit endSecond{second};
        // Its refusal is a box bearing its title; OK ends it without a settings file.
        const QString secondTitle = u'^' + QString::fromLatin1(c.second) + u'$';
        QStringList box;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (box = desktop.visibleWindows(secondTitle)).size() == 1; }, 10000));
        desktop.key(box.first().toULongLong(), QStringLiteral("Return"));
        EXPECT_TRUE(second.waitForFinished(5000)) << c.second << " did not refuse";
        EXPECT_EQ(second.exitCode(), 0);
        // The first program still waits for its user.
        EXPECT_EQ(first.state(), QProcess::Running);
        // (Its box may be remapped a moment as the other's closes: waited for, not sampled.)
        EXPECT_TRUE(QTest::qWaitFor([&] { return desktop.visibleWindows(c.firstShows).size() == 1; }, 5000));
    }
}
