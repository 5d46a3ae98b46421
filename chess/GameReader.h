#pragma once

#include "Encoding.h"
#include "Game.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace chess {

/// Reads one game's PGN text: tags, moves with comments, NAGs and variations,
/// the result. Text after the result is ignored. A fault (an illegal move, a
/// comment or variation never closed) leaves the game as read so far and sets
/// its error.
Game readGame(std::string_view bytes, Encoding encoding = Encoding::Utf8);

// Reads the games of a whole PGN text one at a time, in order. After a fault
// it goes on at the next line that starts with "[Event ", or with a tag after
// a blank line.
class GameReader
{
public:
    explicit GameReader(std::string_view text, Encoding encoding = Encoding::Utf8);

    /// Reads the next game into `game`, reusing its storage. False when no game is left.
    bool next(Game& game);
    /// Where the game last read starts in the text.
    std::size_t gameOffset() const { return gameOffset_; }

private:
    std::size_t nextGameStart(std::size_t from) const;

    std::string_view text_;
    Encoding encoding_;
    std::size_t offset_ = 0;
    std::size_t gameOffset_ = 0;
    std::size_t linesCounted_ = 0; ///< offset up to which lineCount_ counts line ends
    int lineCount_ = 0;
    std::vector<GameNode> spare_; ///< nodes of earlier games, kept for their storage
};

} // namespace chess
