#pragma once

#include "lib/chess/Game.h"
#include "lib/pgn_scan/GameRecord.h"
#include "programs/explorer/logic/FileStamp.h"
#include "programs/explorer/logic/GameList.h"

#include <QString>
#include <cstdint>
#include <string>

// Where the game shown lives: what writing it back in place needs.
struct GameOrigin {
    QString file;  // empty for a game entered from scratch
    GameList::Place place;
    FileStamp stamp;          // the file as it was when the game was read from it
    std::string bytes;        // the game's text as the file has it
    bool compressed = false;  // then it is never written in place
};

struct SavedGame {
    QString error;                // for the user; empty when written
    bool changedUnderUs = false;  // the file is no longer the one read: nothing was written
    std::int64_t shift = 0;       // how much later the games after it now start
    GameOrigin origin;            // where the game lives now, when written
    pgn_scan::GameRecord record;  // its place and main tags, as a search would list them
};

// Writes the game in place of its text in its own file, in the file's
// encoding and line ends, leaving every other byte as it was; nothing when
// the file has changed since the game was read.
SavedGame saveInPlace(const GameOrigin& origin, const chess::Game& game);
// Writes the game as the whole of a new file (replacing one there).
SavedGame saveAsFile(const QString& path, const chess::Game& game);
// Adds the game at the end of an existing file.
SavedGame appendToFile(const QString& path, const chess::Game& game);

// The record a search lists for a game written as `text` at `offset`.
pgn_scan::GameRecord recordOf(const chess::Game& game, std::uint64_t offset, std::uint64_t length);
