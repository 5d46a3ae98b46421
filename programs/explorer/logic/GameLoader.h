#pragma once

#include "lib/chess/Game.h"
#include "programs/explorer/logic/FileStamp.h"
#include "programs/explorer/logic/GameList.h"
#include "lib/pgn_text/Encoding.h"

#include <QString>
#include <optional>
#include <string>

struct LoadedGame {
    GameList::Place place;
    chess::Game game;
    QString error;   // the game could not be read; the game is empty
    QString unread;  // after a fault in the game's text, the text from there on (the first 64 KB)
    std::string bytes;        // the game's text as the file has it, which saving it back replaces
    bool compressed = false;  // the file is: the game cannot be written back in place
    FileStamp stamp;          // the file as the game was read from it
};

// Reads one game from its place in a file, as long as the file is as it was
// when searched, and plays its moves. The text is read in the file's encoding
// when the search has told it, else as UTF-8 when it is valid UTF-8, else as
// cp1252.
LoadedGame loadGame(const QString& path, const FileStamp& searched, GameList::Place place,
                    std::optional<pgn_text::Encoding> encoding);
