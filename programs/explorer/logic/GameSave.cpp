/*
 * Writes a game back three ways: in place of its old text, as a whole new file, or appended to a
 * file. Each way returns a SavedGame whose origin is rebuilt by reading the file again after the
 * write. That rebuilt origin (stamp, place and the bytes now there) is what the next in-place save
 * checks against. `recordOf` gives the list's record for the written game. It writes the game to
 * text and reads it back to obtain the tags.
 */
#include "programs/explorer/logic/GameSave.h"

#include "lib/chess/GameReader.h"
#include "lib/chess/GameWriter.h"
#include "lib/pgn_save/Save.h"
#include "lib/pgn_scan/PgnScan.h"
#include "lib/pgn_text/SafeOutputFile.h"

#include <QCoreApplication>
#include <QFile>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("GameSave", text);
}

std::string encoded(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// The bytes a file holds at a place, as written there; empty when they cannot be read.
std::string bytesAt(const QString& path, const GameList::Place& place)
{
    QFile file(path);
    // An open or seek failure gives empty bytes; a short read gives fewer bytes than the place's
    // length.
    if (!file.open(QIODevice::ReadOnly) || !file.seek(qint64(place.offset)))
        return {};
    const QByteArray bytes = file.read(qint64(place.length));
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

// The game where the file now holds it, when it was just written there.
SavedGame writtenAt(const QString& path, const GameList::Place& place, const chess::Game& game)
{
    SavedGame saved;
    saved.origin.file = path;
    saved.origin.place = place;
    // The stamp is taken after the write, so the next in-place save compares against the file as
    // now written.
    saved.origin.stamp = FileStamp::of(path);
    saved.origin.bytes = bytesAt(path, place);
    saved.record = recordOf(game, place.offset, place.length);
    return saved;
}

}  // namespace

pgn_scan::GameRecord recordOf(const chess::Game& game, std::uint64_t offset, std::uint64_t length)
{
    // The tags as written, with the values the writer puts in for those missing.
    const chess::Game written = chess::readGame(chess::writeGame(game));
    pgn_scan::GameRecord record;
    record.offset = offset;
    record.length = length;
    record.event = written.tag("Event");
    record.site = written.tag("Site");
    record.date = written.tag("Date");
    record.round = written.tag("Round");
    record.white = written.tag("White");
    record.black = written.tag("Black");
    record.result = written.tag("Result");
    record.eco = written.tag("ECO");
    record.whiteElo = written.tag("WhiteElo");
    record.blackElo = written.tag("BlackElo");
    return record;
}

SavedGame saveInPlace(const GameOrigin& origin, const chess::Game& game)
{
    // `replaceGame` gets the file identity and the bytes expected at the place, and reports
    // through `changedUnderUs` when they no longer match.
    const pgn_save::SaveResult result =
        pgn_save::replaceGame(encoded(origin.file), origin.stamp.identity, origin.place.offset, origin.place.length,
                              origin.bytes, chess::writeGame(game));
    if (!result.error.empty()) {
        SavedGame failed;
        failed.error = QString::fromStdString(result.error);
        failed.changedUnderUs = result.changedUnderUs;
        return failed;
    }
    const GameList::Place place{origin.place.offset,
                                std::uint64_t(std::int64_t(origin.place.length) + result.shift)};
    SavedGame saved = writtenAt(origin.file, place, game);
    saved.shift = result.shift;
    // The stamp is rebuilt from the identity `replaceGame` returns, replacing the one `writtenAt`
    // read.
    saved.origin.stamp = FileStamp{true, result.identity};
    return saved;
}

SavedGame saveAsFile(const QString& path, const chess::Game& game)
{
    const std::string text = chess::writeGame(game);
    pgn_text::SafeOutputFile out(encoded(path));
    // The steps short-circuit, so the first failure is reported through `out.error()` and nothing
    // is committed after it.
    if (!out.open() || !out.write(text) || !out.commit()) {
        SavedGame failed;
        failed.error = tr("%1 was not written: %2").arg(path, QString::fromLocal8Bit(out.error().c_str()));
        return failed;
    }
    // The new file holds only this game, so its place starts at 0 and spans the whole text.
    return writtenAt(path, {0, text.size()}, game);
}

SavedGame appendToFile(const QString& path, const chess::Game& game)
{
    const pgn_save::SaveResult result = pgn_save::appendGame(encoded(path), chess::writeGame(game));
    if (!result.error.empty()) {
        SavedGame failed;
        failed.error = QString::fromStdString(result.error);
        return failed;
    }
    // The game is the file's last, wherever a separator put it.
    pgn_scan::GameRecord last;
    // Each record the scan hands over overwrites `last`, so after the scan it holds the file's
    // final game, wherever the appended separator placed it.
    pgn_scan::scanFile(encoded(path), {}, [&](const pgn_scan::GameRecord& game) { last = game; });
    return writtenAt(path, {last.offset, last.length}, game);
}
