// The real Tarnel program and board program, from the ready-to-run tree, on a
// real X server: a search typed with the keyboard, New, and moves played.
#include "qt/platform/X11WindowSystem.h"
#include "qt/playback/SanDecoder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString Tree = QStringLiteral(TARNEL_TREE_DIR);

void xdotool(const QStringList& arguments)
{
    QProcess::execute(QStringLiteral("xdotool"), arguments);
}

QStringList recordLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// Waits until the record holds at least n lines.
QStringList waitForRecord(const QString& path, int n)
{
    QStringList lines;
    if (!QTest::qWaitFor([&] { return (lines = recordLines(path)).size() >= n; }, 10000))
        ADD_FAILURE() << "the board program's record has " << lines.size() << " lines, not " << n;
    return lines;
}

// The first three half-moves of the first game whose White value begins with this prefix.
QStringList firstMoves(const QString& database, const QByteArray& whitePrefix)
{
    QFile file(database);
    file.open(QIODevice::ReadOnly);
    const QByteArray data = file.readAll();
    const qsizetype at = data.indexOf("[White \"" + whitePrefix);
    const qsizetype moves = data.indexOf("\n1.", at) + 1;
    QStringList halfMoves;
    for (QString token : QString::fromUtf8(data.mid(moves, 200)).split(QRegularExpression(QStringLiteral("\\s+")))) {
        token.remove(QRegularExpression(QStringLiteral("^\\d+\\.+")));  // "12.e4" -> "e4"
        if (!token.isEmpty())
            halfMoves << token;
    }
    return halfMoves.mid(0, 3);
}

}  // namespace

TEST(EndToEnd, SearchWithTheKeyboardThenPlayMovesOnTheBoard)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display";

    // A copy of the tree, so the program's settings file and lock stay private.
    QTemporaryDir root;
    QDir dir(root.path());
    for (const char* folder : {"Tarnel", "Release", "dataTarnel"})
        dir.mkpath(QLatin1String(folder));
    for (const char* file : {"Tarnel/Tarnel", "Release/libTarnel.so", "dataTarnel/book_x_xx.pgn"})
        ASSERT_TRUE(QFile::copy(Tree + u'/' + QLatin1String(file), root.filePath(QLatin1String(file)))) << file;
    QFile settings(root.filePath(QStringLiteral("Tarnel/pamet.pam")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(QByteArray("-100\r\n").repeated(10) + "\"\"\r\n-1,\"nic\"\r\n");
    settings.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.path());  // a lock of its own
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    const QString record = root.filePath(QStringLiteral("board.txt"));

    QProcess board;
    board.setProcessEnvironment(environment);
    board.start(Tree + QStringLiteral("/board/board"), {QStringLiteral("--record"), record});
    X11WindowSystem windows;
    ASSERT_TRUE(QTest::qWaitFor([&] { return windows.findWindow("Chess", "Sarvolent  ") != 0; }, 10000));

    QProcess tarnel;
    tarnel.setProcessEnvironment(environment);
    tarnel.setWorkingDirectory(root.path());
    tarnel.start(root.filePath(QStringLiteral("Tarnel/Tarnel")), {});
    WindowSystem::Handle main = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (main = windows.findWindowByTitle("Tarnel")) != 0; }, 10000));
    EXPECT_EQ(waitForRecord(record, 1), QStringList{QStringLiteral("1085 1026 0")});  // New at start-up

    // Type a White prefix into its box and search with Alt+S; then play with Alt+M.
    const QString window = QString::number(main);
    QTest::qWait(300);
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("190"),
             QStringLiteral("92"), QStringLiteral("click"), QStringLiteral("1")});
    xdotool({QStringLiteral("type"), QStringLiteral("Carlsen")});
    xdotool({QStringLiteral("key"), QStringLiteral("alt+s")});
    ASSERT_EQ(waitForRecord(record, 2).size(), 2);  // New after the search
    for (int i = 0; i < 3; ++i) {
        xdotool({QStringLiteral("key"), QStringLiteral("alt+m")});
        waitForRecord(record, 3 + i);
    }

    const QStringList moves = firstMoves(Tree + QStringLiteral("/dataTarnel/book_x_xx.pgn"), "Carlsen");
    QStringList expected = {QStringLiteral("1085 1026 0"), QStringLiteral("1085 1026 0")};
    for (int i = 0; i < moves.size(); ++i)
        expected << QStringLiteral("1094 %1 0").arg(decodeSan(i % 2, moves[i]).code.value());
    EXPECT_EQ(recordLines(record).join(u'|').toStdString(), expected.join(u'|').toStdString());

    tarnel.terminate();
    board.terminate();
    tarnel.waitForFinished(5000);
    board.waitForFinished(5000);
}
