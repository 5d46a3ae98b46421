#pragma once

#include "GameList.h"

#include <QString>
#include <vector>

/// Writes the games, in the order given, exactly as they stand in the source
/// file, to the target through a temporary file that replaces it only when
/// complete. Returns an error for the user, or an empty text.
QString exportGames(const QString& source, const std::vector<GameList::Place>& games, const QString& target);
