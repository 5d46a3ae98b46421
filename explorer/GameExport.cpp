/*
 * Copies chosen games byte for byte from the searched PGN file into a new file. It refuses when
 * the source's stamp differs from the one taken at search time, both before reading and again
 * before committing.
 */
#include "explorer/GameExport.h"

#include "pgn_text/SafeOutputFile.h"

#include <QCoreApplication>
#include <QFile>

QString exportGames(const QString& source, const FileStamp& searched, const std::vector<GameList::Place>& games,
                    const QString& target)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("GameExport", text); };
    const QString changed =
        tr("%1 has changed since it was searched; search it again. Nothing was written.").arg(source);
    if (FileStamp::of(source) != searched)
        return changed;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return tr("Cannot read %1: %2").arg(source, in.errorString());
    // The reason comes from the system's own words ("No space left on device").
    pgntext::SafeOutputFile out(QFile::encodeName(target).toStdString());
    const auto writeError = [&] { return QString::fromLocal8Bit(out.error().c_str()) + tr(". Nothing was written."); };
    if (!out.open())
        return writeError();
    for (std::size_t i = 0; i < games.size(); ++i) {
        if (!in.seek(qint64(games[i].offset)))
            return tr("Cannot read %1: %2").arg(source, in.errorString());
        QByteArray text = in.read(qint64(games[i].length));
        // A short read means the file shrank under the listed offsets, so it is reported as
        // changed.
        if (quint64(text.size()) != games[i].length)
            return changed;
        // Without a final newline a game would run into the next one. The separator follows the
        // game's own line ending, and the last game is left as it is.
        if (!text.endsWith('\n') && i + 1 < games.size())
            text += text.contains("\r\n") ? "\r\n" : "\n";
        if (!out.write(std::string_view(text.constData(), std::size_t(text.size()))))
            return writeError();
    }
    // Checked again after copying, because the file may have changed while it was read; only then
    // may commit replace the target.
    if (FileStamp::of(source) != searched)
        return changed;
    if (!out.commit())
        return writeError();
    return {};
}
