#pragma once

#include "GameList.h"
#include "chess/Game.h"

#include <QString>

struct LoadedGame
{
    GameList::Place place;
    chess::Game game;
    QString error; ///< the file could not be read; the game is empty
};

/// Reads one game from its place in a file and plays its moves. The text is
/// read as UTF-8 when it is valid UTF-8, else as cp1252.
LoadedGame loadGame(const QString& path, GameList::Place place);
