#pragma once
// What a scan reports for each game found: where its text lies in the file and
// its main tags.

#include <cstdint>
#include <string>

namespace pgn_scan {

struct GameRecord {
    // The game's bytes run from the start of its first tag line to the start
    // of the next game (or the file's end): the records of a whole scan, laid
    // end to end, give the games' text exactly as in the file.
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    // Values in UTF-8, escapes (\" and \\) undone; empty when the tag is absent.
    std::string event, site, date, round, white, black, result, eco, whiteElo, blackElo;
    // The game's bytes, when the scan was asked for them; `textCut` when the
    // game is too long to hold (or runs over a hole of a sparse file).
    std::string text;
    bool textCut = false;
    // In a zip archive of several PGN files, the one the game is in.
    std::string member;
};

}  // namespace pgn_scan
