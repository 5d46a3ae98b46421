/*
 * Builds one game in the database layout: the eight tags, each followed by CR LF, then a blank
 * line. Without a size, short fixed move text and the result follow. With a size, the move line is
 * repeated, the last copy cut, until the game is exactly that long; a header already that long is
 * returned unpadded.
 */
#include "lib/search_library/tests/TestGames.h"

std::string gameText(const GameFields& f, std::size_t totalBytes)
{
    std::string game = "[Event \"" + f.event + "\"]\r\n[Site \"" + f.site + "\"]\r\n[Date \"" + f.date +
                       "\"]\r\n[Round \"" + f.round + "\"]\r\n[White \"" + f.white + "\"]\r\n[Black \"" + f.black +
                       "\"]\r\n[Result \"" + f.result + "\"]\r\n[ECO \"" + f.eco + "\"]\r\n\r\n";
    if (totalBytes == 0)
        return game + "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 " + f.result + "\r\n\r\n";
    static const std::string moves = "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7\r\n";
    while (game.size() < totalBytes)
        game += moves.substr(0, totalBytes - game.size());
    return game;
}
