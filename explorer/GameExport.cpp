#include "GameExport.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

QString exportGames(const QString& source, const std::vector<GameList::Place>& games, const QString& target)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("GameExport", text); };
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return tr("Cannot read %1: %2").arg(source, in.errorString());
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return tr("Cannot write %1: %2").arg(target, out.errorString());
    for (const GameList::Place& game : games) {
        if (!in.seek(qint64(game.offset)))
            return tr("Cannot read %1: %2").arg(source, in.errorString());
        const QByteArray text = in.read(qint64(game.length));
        if (quint64(text.size()) != game.length)
            return tr("%1 changed while the games were written; nothing was written.").arg(source);
        if (out.write(text) != text.size())
            return tr("Cannot write %1: %2").arg(target, out.errorString());
    }
    if (!out.commit())
        return tr("Cannot write %1: %2").arg(target, out.errorString());
    return {};
}
