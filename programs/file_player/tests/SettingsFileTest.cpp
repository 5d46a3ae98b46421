/*
 * These tests check how the Lisvor settings file is read and written through readLisvorSettings
 * and writeLisvorSettings. Each reading case writes raw bytes to a temporary file, then compares
 * the outcome and every one of the five fields. Fields that were not read keep their defaults:
 * -100 for places and an empty name. The writing tests compare the exact bytes written and
 * round-trip file names holding quotes, commas and non-ASCII letters.
 */
#include "programs/file_player/LisvorSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString writeFile(const QTemporaryDir& dir, const QByteArray& content)
{
    // Every call overwrites the same pamet.pam, so the cases share one path.
    const QString path = dir.filePath(QStringLiteral("pamet.pam"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}

}  // namespace

// A fault stops the reading at the faulty item. For example, with "left" as the second item,
// MainTop keeps 300 while the three later places stay -100 and the name stays empty.
TEST(LisvorSettingsFile, ReadsFiveItemsAndKeepsWhatWasReadBeforeAFault)
{
    using R = LisvorSettingsReading;
    const struct {
        QByteArray content;
        R::Outcome outcome;
        int top, left, boardTop, boardLeft;
        const char* lastFile;
    } cases[] = {
        {"300\r\n450\r\n120\r\n-99\r\n\"/games/a.pgn\"\r\n", R::Complete, 300, 450, 120, -99, "/games/a.pgn"},
        // -100 and less mean "not recorded"; fractions round to the nearest.
        {"-100\r\n-5000\r\n12.6\r\n+0\r\n\"\"\r\n", R::Complete, -100, -100, 13, 0, ""},
        // Items end at commas as well as line ends; quotes keep commas in.
        {"1,2,3,4,\"a,b.pgn\"", R::Complete, 1, 2, 3, 4, "a,b.pgn"},
        {"1\n2\n3\n4\n\"lf.pgn\"\n", R::Complete, 1, 2, 3, 4, "lf.pgn"},
        {"300\r\n450\r\n120\r\n-99\r\n", R::Incorrect, 300, 450, 120, -99, ""},
        {"300\r\nleft\r\n120\r\n-99\r\n\"x.pgn\"\r\n", R::Incorrect, 300, -100, -100, -100, ""},
        {"", R::Incorrect, -100, -100, -100, -100, ""},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        const R reading = readLisvorSettings(writeFile(dir, c.content));
        const LisvorSettings& s = reading.settings;
        EXPECT_EQ(reading.outcome, c.outcome) << c.content.constData();
        EXPECT_EQ(s.MainTop, c.top) << c.content.constData();
        EXPECT_EQ(s.MainLeft, c.left) << c.content.constData();
        EXPECT_EQ(s.BoardTop, c.boardTop) << c.content.constData();
        EXPECT_EQ(s.BoardLeft, c.boardLeft) << c.content.constData();
        EXPECT_EQ(s.LastFile, QString::fromUtf8(c.lastFile)) << c.content.constData();
    }
    // A file that does not exist is told apart from a faulty one.
    EXPECT_EQ(readLisvorSettings(dir.filePath(QStringLiteral("missing.pam"))).outcome, R::Missing);
}

TEST(LisvorSettingsFile, WritesFiveLinesThatReadBackUnchanged)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pamet.pam"));
    // Fields left unset are written as -100. Quotes inside the name are doubled, as the expected
    // bytes show.
    LisvorSettings settings;
    settings.MainTop = 1845;
    settings.BoardLeft = -99;
    settings.LastFile = QStringLiteral("/home/u/Tal, Riga \"1960\".pgn");
    ASSERT_TRUE(writeLisvorSettings(path, settings));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("1845\r\n-100\r\n-100\r\n-99\r\n\"/home/u/Tal, Riga \"\"1960\"\".pgn\"\r\n"));

    // These names are a lone quote, quotes already doubled next to a comma, and accented letters
    // that need more than ASCII.
    for (const QString& lastFile :
         {QStringLiteral("\""), QStringLiteral("a\"\",b"), QStringLiteral("/Réti/Nürnberg.pgn")}) {
        settings.LastFile = lastFile;
        ASSERT_TRUE(writeLisvorSettings(path, settings));
        const LisvorSettingsReading reading = readLisvorSettings(path);
        EXPECT_EQ(reading.outcome, LisvorSettingsReading::Complete);
        EXPECT_EQ(reading.settings.LastFile, lastFile);
        EXPECT_EQ(reading.settings.MainTop, 1845);
        EXPECT_EQ(reading.settings.BoardLeft, -99);
    }
}

TEST(LisvorSettingsFile, AFileThatCannotBeWrittenIsReported)
{
    QTemporaryDir dir;
    EXPECT_FALSE(writeLisvorSettings(dir.filePath(QStringLiteral("no/such/folder/pamet.pam")), LisvorSettings()));
    // With a folder in place of the file, the file cannot be opened for writing.
    QDir(dir.path()).mkdir(QStringLiteral("pamet.pam"));  // a folder in its place
    EXPECT_FALSE(writeLisvorSettings(dir.filePath(QStringLiteral("pamet.pam")), LisvorSettings()));
}
