#pragma once

#include "lib/chess/Game.h"
#include "lib/pgn_text/Encoding.h"
#include "lib/pgn_text/GameSplitter.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace chess {

using pgn_text::Encoding;

// Reads one game's PGN text: tags, moves with comments, NAGs and variations,
// the result. Text after the result is ignored. A fault (an illegal move, a
// comment or variation never closed) leaves the game as read so far and sets
// its error.
Game readGame(std::string_view bytes, Encoding encoding = Encoding::Utf8);

// Reads the games of a whole PGN text one at a time, in order, split where
// every reader here splits them (pgn_text/GameSplitter.h).
class GameReader {
public:
    explicit GameReader(std::string_view text, Encoding encoding = Encoding::Utf8);

    // Reads the next game into `game`, reusing its storage. False when no game is left.
    bool next(Game& game);
    // Where the game last read starts in the text.
    std::size_t gameOffset() const { return gameOffset_; }

private:
    // Where the next game starts, from the lines not yet seen; the text's end when none does.
    std::size_t nextGameStart();
    int lineOf(std::size_t offset);

    std::string_view text_;
    Encoding encoding_;
    pgn_text::GameSplitter splitter_;
    bool started_ = false;
    std::size_t next_ = 0;       // where the next game starts
    std::size_t lineStart_ = 0;  // the first line the splitter has not seen
    std::size_t gameOffset_ = 0;
    std::size_t linesCounted_ = 0;  // offset up to which lineCount_ counts line ends
    int lineCount_ = 0;
    std::vector<GameNode> spare_;  // nodes of earlier games, kept for their storage
};

}  // namespace chess
