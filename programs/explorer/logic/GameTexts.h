#pragma once
// The texts of games at known places of a file, read front to back in large
// blocks (the places must come in file order): memory stays a block however
// large the file, where mapping it would count it all as the process's own;
// a compressed file is decompressed once, as the places go.

#include "programs/explorer/logic/FileStamp.h"
#include "programs/explorer/logic/GameList.h"

#include "lib/pgn_scan/TextAt.h"

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

// Every read is of the file that was searched: the file's stamp is held to the
// one taken then, before the first block and after each, and every game's text
// must begin a game. Once that fails, changed() says so and nothing more is read.
class GameTexts {
public:
    GameTexts(const QString& file, const FileStamp& searched);
    // False when the file cannot be read or is not the one searched.
    bool isOpen() const { return file_.isOpen() && !changed_; }
    bool changed() const { return changed_; }
    // Why the file cannot be read, or that it has changed, as a sentence.
    QString errorString() const;
    // The game's text; empty when the file is no longer the one searched.
    // Valid until the next call. A block read for it ends at `readUpTo` at
    // most (never before the game's end): where the games wanted next stop.
    std::string_view at(const GameList::Place& place, std::uint64_t readUpTo = UINT64_MAX);

private:
    QString path_;
    FileStamp searched_;
    bool changed_ = false;
    pgn_scan::TextAt file_;  // a compressed file's text too
    std::string block_;
    std::uint64_t blockStart_ = 0;
};
