#include "explorer/GameExport.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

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
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return tr("Cannot write %1: %2").arg(target, out.errorString());
    for (std::size_t i = 0; i < games.size(); ++i) {
        if (!in.seek(qint64(games[i].offset)))
            return tr("Cannot read %1: %2").arg(source, in.errorString());
        QByteArray text = in.read(qint64(games[i].length));
        if (quint64(text.size()) != games[i].length)
            return changed;
        if (!text.endsWith('\n') && i + 1 < games.size())
            text += text.contains("\r\n") ? "\r\n" : "\n";
        if (out.write(text) != text.size())
            return tr("Cannot write %1: %2").arg(target, out.errorString());
    }
    if (FileStamp::of(source) != searched)
        return changed;
    if (!out.commit())
        return tr("Cannot write %1: %2").arg(target, out.errorString());
    return {};
}
