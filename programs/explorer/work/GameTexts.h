#pragma once
// The texts of games at known places of a file, read front to back in large
// blocks (the places must come in file order): memory stays a block however
// large the file, where mapping it would count it all as the process's own;
// a compressed file is decompressed once, as the places go.

#include "programs/explorer/work/GameList.h"

#include "lib/pgn_scan/TextAt.h"

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

class GameTexts {
public:
    explicit GameTexts(const QString& file);
    bool isOpen() const { return file_.isOpen(); }
    QString errorString() const { return QString::fromLocal8Bit(file_.error().c_str()); }
    // The game's text; empty when the file no longer holds it. Valid until the
    // next call. A block read for it ends at `readUpTo` at most (never before
    // the game's end): where the games wanted next stop.
    std::string_view at(const GameList::Place& place, std::uint64_t readUpTo = UINT64_MAX);

private:
    pgn_scan::TextAt file_;  // a compressed file's text too
    std::string block_;
    std::uint64_t blockStart_ = 0;
};
