#pragma once

#include "programs/explorer/logic/GameList.h"
#include "lib/players/PlayerCard.h"
#include "lib/players/PlayersTable.h"

#include <QString>
#include <functional>
#include <string>
#include <vector>

// The players of the games listed, every spelling of one player in one entry.
// Tallied by the list's own texts: each name is read once however many games
// it has, so a million games take a few tens of milliseconds.
std::vector<players::Player> playersOfList(const GameList& list);

// The card of one of `all`, the players of the list, over the list's games.
// `openingOf` names the opening of the game found n-th, or gives an empty text.
players::PlayerCard playerCardOfList(const GameList& list, const std::vector<players::Player>& all,
                                     const players::Player& player,
                                     const std::function<std::string(std::size_t found)>& openingOf);

