#pragma once

#include "programs/explorer/logic/FileStamp.h"
#include "programs/explorer/logic/GameList.h"

#include <QString>
#include <vector>

// Writes the games, in the order given, exactly as they stand in the source
// file, to the target through a temporary file that replaces it only when
// complete. A game that does not end its last line gets the file's line end
// when another game follows it, so that the next one starts a line. The
// source must be as it was when searched. Returns an error for the user, or
// an empty text.
QString exportGames(const QString& source, const FileStamp& searched, const std::vector<GameList::Place>& games,
                    const QString& target);
