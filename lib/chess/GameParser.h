#pragma once
// The reader's work on one game: tags, then move text, up to the result, the
// next game's tags or the end of the text.

#include "lib/chess/Game.h"
#include "lib/pgn_text/Encoding.h"
#include "lib/pgn_text/TagPair.h"

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace chess {

// Called with each position of a game's main line as it is reached, the start
// first; reading stops when it returns false.
using MainLineWatch = std::function<bool(const Position&)>;

class GameParser {
public:
    // Reads into `game` (its tags, result and error cleared, its start the
    // standard position) from `start`; reuses the game's nodes past the
    // start and takes more from `spare`. With a watch, the main line is shown
    // to it as it is read, and only the tags that set up the start (FEN,
    // Variant) are read, and the moves get no SAN: the fast way to look for
    // a position.
    GameParser(std::string_view text, std::size_t start, pgn_text::Encoding encoding, Game& game,
               std::vector<GameNode>& spare, const MainLineWatch* watch = nullptr);

    // Reads the game. Returns where reading stopped: after the result, at the
    // next game's tags, at a fault, or at the end of the text. The game's
    // nodes past the ones it needs go to the spare stock.
    std::size_t run();

private:
    struct Level {
        int current = 0;           // the node the next move is played from
        int lastMove = -1;         // the last move made on this level, -1 before the first
        std::string before;        // comments waiting for the level's first move
        std::size_t openedAt = 0;  // where its '(' stands
    };

    std::size_t parse();
    bool readTags();
    void readMoveText();
    bool readSymbol();
    bool readMove(std::string_view token, std::size_t at);
    void addComment(std::string_view raw);
    void addNag(int nag);
    int newNode(int parent, const Move& move, const std::string& san);
    void fail(std::size_t at, std::string message, std::string_view token = {});
    // A variation never closed: the fault stands at its '(', after the move it branches from.
    void failOpenVariation();
    void skipSpace();
    bool atEnd() const { return pos_ >= text_.size(); }
    unsigned char peek() const { return static_cast<unsigned char>(text_[pos_]); }

    std::string_view text_;
    std::size_t pos_;
    pgn_text::Encoding encoding_;
    Game& game_;
    std::vector<GameNode>& spare_;
    const MainLineWatch* watch_;
    std::vector<Level> levels_;
    std::size_t used_ = 1;  // nodes of the game in use; the ones after are left from an earlier game
    bool done_ = false;
    std::string error_;
    std::string san_;
    std::size_t fenAt_ = 0;
    std::vector<pgn_text::TagView> lineTags_;
};

}  // namespace chess
