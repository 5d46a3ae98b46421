/*
 * Copies the listed games, byte for byte, from the source into the target, and returns an empty
 * text on success or a message for the user. The source's stamp is checked once before anything is
 * read and again just before the target is committed. If the source changed in between, the output
 * is never committed. For a compressed source, every game is read first into memory in file-offset
 * order and then written in list order. For a plain source, each game is read just as it is
 * written. The target is replaced only by `commit`, so any early return leaves it as it was.
 */
#include "programs/explorer/logic/GameExport.h"

#include "lib/pgn_text/SafeOutputFile.h"

#include "lib/pgn_scan/TextAt.h"
#include <QCoreApplication>

#include <QFile>
#include <algorithm>

QString exportGames(const QString& source, const FileStamp& searched, const std::vector<GameList::Place>& games,
                    const QString& target)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("GameExport", text); };
    const QString changed =
        tr("%1 has changed since it was searched; search it again. Nothing was written.").arg(source);
    // The same `changed` message serves every sign that the source moved: this stamp check, a
    // short read, and the final check.
    if (FileStamp::of(source) != searched)
        return changed;
    pgn_scan::TextAt in(QFile::encodeName(source).toStdString());
    if (!in.isOpen())
        return tr("Cannot read %1: %2").arg(source, QString::fromLocal8Bit(in.error().c_str()));
    // A compressed file is read front to back once: its games are taken in
    // file order and written in the list's.
    std::vector<std::size_t> readOrder(games.size());
    for (std::size_t i = 0; i < games.size(); ++i)
        readOrder[i] = i;
    std::vector<QByteArray> texts;
    if (in.compressed()) {
        // Sorts list positions by offset, ties keeping list order, so the stream is read forward
        // only. For example, offsets [500, 100, 300] give readOrder [1, 2, 0].
        std::stable_sort(readOrder.begin(), readOrder.end(),
                         [&](std::size_t a, std::size_t b) { return games[a].offset < games[b].offset; });
        texts.resize(games.size());
        for (const std::size_t i : readOrder) {
            texts[i].resize(qsizetype(games[i].length));
            // A short read with no error text means the file ended early, so it has changed; with
            // error text, the system's reason is shown.
            if (in.read(games[i].offset, std::size_t(games[i].length), texts[i].data()) != qint64(games[i].length))
                return in.error().empty()
                           ? changed
                           : tr("Cannot read %1: %2").arg(source, QString::fromLocal8Bit(in.error().c_str()));
        }
    }
    // The reason comes from the system's own words ("No space left on device").
    pgn_text::SafeOutputFile out(QFile::encodeName(target).toStdString());
    // The message says nothing was written because every failure path returns before `commit`.
    const auto writeError = [&] { return QString::fromLocal8Bit(out.error().c_str()) + tr(". Nothing was written."); };
    if (!out.open())
        return writeError();
    for (std::size_t i = 0; i < games.size(); ++i) {
        QByteArray text;
        if (in.compressed()) {
            // Each buffered text is used once, so it is moved rather than copied.
            text = std::move(texts[i]);
        } else {
            text.resize(qsizetype(games[i].length));
            const std::int64_t got = in.read(games[i].offset, std::size_t(games[i].length), text.data());
            // A negative count is a read failure; a count short of the length means the source
            // shrank since the search.
            if (got < 0)
                return tr("Cannot read %1: %2").arg(source, QString::fromLocal8Bit(in.error().c_str()));
            if (quint64(got) != games[i].length)
                return changed;
        }
        // For example, a game ending "1-0" with no newline and another game after it gets "\r\n"
        // if its own text holds a CRLF, else "\n". The last game is written as it stands.
        if (!text.endsWith('\n') && i + 1 < games.size())
            text += text.contains("\r\n") ? "\r\n" : "\n";
        if (!out.write(std::string_view(text.constData(), std::size_t(text.size()))))
            return writeError();
    }
    // The source may have changed during the reads; checking before `commit` keeps a mixed copy
    // from replacing the target.
    if (FileStamp::of(source) != searched)
        return changed;
    if (!out.commit())
        return writeError();
    return {};
}
