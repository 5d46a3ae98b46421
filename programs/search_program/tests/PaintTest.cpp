// The real Tarnel program under a reparenting window manager (openbox): a
// narrow message box and the memory drop-down list are painted, not left one
// colour, half a second after they appear.
#include "testing/ProgramTree.h"
#include "testing/X11Desktop.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Puts every pixel's value into a set and returns how many distinct values there are, so 1 means
// the grabbed area is one flat colour and an empty image gives 0.
int colours(const QImage& image)
{
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            seen.insert(image.pixel(x, y));
    return int(seen.size());
}

}  // namespace

TEST(TarnelPaint, ANarrowMessageBoxAndTheMemoryListArePaintedAtOnce)
{
    // X11Desktop drives a real X server, so without DISPLAY the test is skipped rather than
    // failed.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display";
    X11Desktop desktop;
    ASSERT_TRUE(desktop.startWindowManager());

    QTemporaryDir root;
    // The assertion takes an empty returned string as success; any other string is shown as the
    // failure text.
    ASSERT_EQ(makePrivateTree(root.path(), {"Tarnel/Tarnel", "Release/libTarnel.so", "dataTarnel/book_x_xx.pgn"}), "");
    QFile settings(root.filePath(QStringLiteral("Tarnel/pamet.pam")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    // Ten place lines of -100 (no recorded place), an empty chosen name, three memory entries at
    // offset 0 and the -1 terminator, so the memory drop-down list has entries to show.
    settings.write(QByteArray("-100\r\n").repeated(10) +
                   "\"\"\r\n0,\"Alpha\"\r\n0,\"Beta\"\r\n0,\"Gamma\"\r\n-1,\"nic\"\r\n");
    settings.close();

    const QProcessEnvironment environment = privateTreeEnvironment(root.path());
    QProcess board, tarnel;
    const EndAtExit endBoard{board};
    ASSERT_TRUE(startBoardProgram(board, environment));
    tarnel.setProcessEnvironment(environment);
    tarnel.start(root.filePath(QStringLiteral("Tarnel/Tarnel")), {});
    const EndAtExit endTarnel{tarnel};
    QStringList shown;
    // Waits up to 10 s for exactly one visible window titled Tarnel; shown keeps the window ids as
    // decimal strings.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (shown = desktop.visibleWindows("^Tarnel$")).size() == 1; }, 10000));
    const auto main = shown.first().toULongLong();

    // Move with no game found: the narrow box of text 158, "is not found".
    desktop.key(main, QStringLiteral("alt+m"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return (shown = desktop.visibleWindows("^Tarnel$")).size() == 2; }, 10000));
    // With two Tarnel windows listed, removing the main window's id leaves only the box's id.
    shown.removeAll(QString::number(main));
    const auto box = shown.first().toULongLong();
    // The half-second after the box appears is all the time it gets to paint before the grab.
    QTest::qWait(500);
    const QRect boxRect = desktop.clientRect(box);
    ASSERT_FALSE(boxRect.isEmpty());
    EXPECT_GT(colours(desktop.grab(boxRect)), 1) << "the box is one colour";
    desktop.key(box, QStringLiteral("Return"));
    // Waiting until the box has closed keeps it out of the window list taken next, which would
    // otherwise be mistaken for the popup.
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.visibleWindows("^Tarnel$").size() == 1; }, 10000));

    // The memory drop-down list opens as a window of its own.
    const QStringList before = desktop.visibleWindowsOf(tarnel.processId());
    desktop.click(main, 80, 16);
    QStringList popups;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            popups = desktop.visibleWindowsOf(tarnel.processId());
            // Removing the windows that existed before the click leaves only those the click
            // opened.
            for (const QString& w : before)
                popups.removeAll(w);
            return !popups.isEmpty();
        },
        10000));
    QTest::qWait(500);
    // Only the first new window is grabbed, even if the click opened several.
    const QRect listRect = desktop.clientRect(popups.first().toULongLong());
    ASSERT_FALSE(listRect.isEmpty());
    EXPECT_GT(colours(desktop.grab(listRect)), 1) << "the list is one colour";
}
