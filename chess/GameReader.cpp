#include "GameReader.h"

namespace chess {

Game readGame(std::string_view bytes, Encoding encoding)
{
    Game game;
    GameReader reader(bytes, encoding);
    reader.next(game);
    return game;
}

GameReader::GameReader(std::string_view text, Encoding encoding) : text_(text), encoding_(encoding) {}

bool GameReader::next(Game& game)
{
    game.reset();
    return false;
}

} // namespace chess
