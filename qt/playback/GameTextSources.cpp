/*
 * Loads the text the stepper plays: either a fixed-size slice of the database at a game's offset,
 * or a whole game file. Every failure becomes a message plus a flag saying whether the end notice
 * follows it. Bytes are converted from the ANSI code page.
 */
#include "qt/playback/GameTextSources.h"

#include "qt/platform/Ansi.h"
#include "qt/texts/Texts.h"

#include <QDir>
#include <QFile>

QString databaseRelativePath()
{
    return QDir::toNativeSeparators(QStringLiteral("../dataTarnel/book_x_xx.pgn"));
}

GameTextLoad readDatabaseGame(const QString& AppDir, qint64 offset)
{
    // Pre-filled with blanks, so a short read near the end of the file leaves blanks behind it.
    QByteArray bytes(kDatabaseWindowBytes, ' ');
    QFile file(AppDir + databaseRelativePath());
    if (offset < 0 || !file.open(QIODevice::ReadOnly) || !file.seek(offset) ||
        file.read(bytes.data(), bytes.size()) < 0)
        return {std::nullopt, LoadText(162) + databaseRelativePath(), false};
    return {fromAnsi(bytes), {}, false};
}

GameTextLoad readGameFile(const QString& LastFile)
{
    const GameTextLoad cannotOpen{std::nullopt, LoadText(167) + LastFile + LoadText(194), false};
    QFile file(LastFile);
    if (!file.open(QIODevice::ReadOnly))
        return cannotOpen;
    // Only a too-large file carries the end notice; failing to open or to read fully gives the
    // cannot-open message without it.
    if (file.size() >= GameFileLimitBytes)
        return {std::nullopt, LoadText(193), true};
    const QByteArray bytes = file.readAll();
    // A short read is reported as if the file could not be opened.
    if (bytes.size() != file.size())
        return cannotOpen;
    return {fromAnsi(bytes), {}, false};
}
