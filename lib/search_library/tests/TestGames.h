#pragma once

#include <cstddef>
#include <string>

// Header values of a generated game.
struct GameFields {
    std::string event = "Test Open";
    std::string site = "Oslo NOR";
    std::string date = "2012.06.01";
    std::string round = "1";
    std::string white = "Carlsen, Magnus";
    std::string black = "Anand, Viswanathan";
    std::string result = "1-0";
    std::string eco = "B90";
};

// A game in the database layout (CR LF, the eight tags, move text). With
// `totalBytes` the move text is padded or cut so that the game is exactly that
// long (at least its header); the padding holds no '['.
std::string gameText(const GameFields& fields, std::size_t totalBytes = 0);
