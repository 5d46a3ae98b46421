#pragma once
// Lays out one game the way the search reads it: the eight roster tags in
// order, one per line, each value short enough to keep the next tag inside
// its window; the other tags kept by the reader after them; a blank line,
// the move text as it stood, and a blank line.

#include "lib/book/BuildStats.h"
#include "lib/book/PgnGame.h"
#include "lib/book/Transcoder.h"

#include <string>
#include <string_view>

namespace book {

// Length to which `value` is cut so that it holds at most `limit` bytes and
// ends neither inside a UTF-8 character (when `utf8`) nor inside a
// backslash escape.
std::size_t fittedLength(std::string_view value, std::size_t limit, bool utf8);

class GameRenderer {
public:
    explicit GameRenderer(std::string lineEnd) : lineEnd_(std::move(lineEnd)) {}

    // Appends `game` to `out`. `termination` is the game's end token, the
    // Result when the header has none.
    void render(const PgnGame& game, std::string_view termination, Transcoder& transcoder, std::string& out,
                BuildStats& stats);

private:
    void appendTag(std::string& out, std::string_view name, std::string_view value, Transcoder& transcoder,
                   std::size_t limit, bool& shortened, BuildStats& stats);

    std::string lineEnd_;
    std::string value_;  // scratch, reused from game to game
};

}  // namespace book
