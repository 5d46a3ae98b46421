#include "programs/explorer/logic/GameLoader.h"

#include "lib/chess/GameReader.h"

#include "lib/pgn_scan/TextAt.h"
#include <QCoreApplication>

#include <QFile>
#include <QStringDecoder>
#include <exception>

namespace {

// Far above any real game (the longest of the shared collections has a few
// kilobytes); a longer "game" is a file that is not PGN, and would take the
// move list long to lay out.
constexpr quint64 kLongestGame = 4u << 20;

QString tr(const char* text)
{
    return QCoreApplication::translate("GameLoader", text);
}

}  // namespace

LoadedGame loadGame(const QString& path, const FileStamp& searched, GameList::Place place,
                    std::optional<pgn_text::Encoding> encoding)
{
    LoadedGame loaded;
    loaded.place = place;
    if (place.length > kLongestGame) {
        loaded.error = tr("The game at byte %1 of %2 is %3 MB long, too long to show.")
                           .arg(place.offset)
                           .arg(path)
                           .arg(place.length >> 20);
        return loaded;
    }
    // A compressed file's text is decompressed up to the game. The byte before
    // it is read too: a game begins a line (past the room for a byte-order
    // mark), and another text there is another file's.
    const quint64 lead = place.offset > 3 ? 1 : 0;
    pgn_scan::TextAt text(QFile::encodeName(path).toStdString());
    QByteArray bytes(qsizetype(place.length + lead), Qt::Uninitialized);
    const std::int64_t got = text.read(place.offset - lead, std::size_t(bytes.size()), bytes.data());
    if (got < 0) {
        loaded.error = tr("Cannot read %1: %2").arg(path, QString::fromLocal8Bit(text.error().c_str()));
        return loaded;
    }
    if (quint64(got) != place.length + lead || FileStamp::of(path) != searched ||
        (lead && bytes.front() != '\n' && bytes.front() != '\r')) {
        loaded.error = changedSinceSearched(path);
        return loaded;
    }
    bytes.remove(0, qsizetype(lead));
    loaded.bytes.assign(bytes.constData(), std::size_t(bytes.size()));
    loaded.compressed = text.compressed();
    loaded.stamp = searched;
    if (!encoding) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        (void)utf8.decode(bytes);  // only to learn whether the bytes are UTF-8
        encoding = utf8.hasError() ? pgn_text::Encoding::Cp1252 : pgn_text::Encoding::Utf8;
    }
    try {
        loaded.game = chess::readGame(std::string_view(bytes.constData(), std::size_t(bytes.size())), *encoding);
        if (loaded.game.error) {
            const QByteArray rest = bytes.mid(qsizetype(loaded.game.error->offset), 64 << 10);
            std::string unread;
            pgn_text::appendAsUtf8(std::string_view(rest.constData(), std::size_t(rest.size())), *encoding, unread);
            loaded.unread = QString::fromStdString(unread);
        }
    } catch (const std::exception& error) {  // out of memory: the window goes on without the game
        loaded.game = {};
        loaded.error = tr("The game at byte %1 of %2 cannot be read: %3").arg(place.offset).arg(path, error.what());
    }
    return loaded;
}
