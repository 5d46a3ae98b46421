#include "GameReader.h"

#include "GameParser.h"

#include <algorithm>

namespace chess {

Game readGame(std::string_view bytes, Encoding encoding)
{
    Game game;
    GameReader reader(bytes, encoding);
    reader.next(game);
    return game;
}

GameReader::GameReader(std::string_view text, Encoding encoding) : text_(text), encoding_(encoding) {}

namespace {

bool isBlank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\v'; }

} // namespace

bool GameReader::next(Game& game)
{
    for (;;) {
        while (offset_ < text_.size() && isBlank(text_[offset_]))
            ++offset_;
        if (offset_ >= text_.size())
            return false;

        // The nodes of the game before stay, to be filled again: their storage is kept.
        game.tags.clear();
        game.result.clear();
        game.error.reset();
        if (game.nodes.empty())
            game.nodes.emplace_back();
        GameNode& root = game.nodes.front();
        root.parent = -1;
        root.children.clear();
        root.move = Move::null();
        root.san.clear();
        root.nags.clear();
        root.commentBefore.clear();
        root.commentAfter.clear();
        root.position = Position::starting();
        gameOffset_ = offset_;
        GameParser parser(text_, offset_, encoding_, game, spare_);
        const std::size_t end = std::max(parser.run(), offset_ + 1);

        if (game.error) {
            ReadError& error = *game.error;
            if (error.offset < linesCounted_) {
                linesCounted_ = 0;
                lineCount_ = 0;
            }
            lineCount_ += int(std::count(text_.begin() + std::ptrdiff_t(linesCounted_),
                                         text_.begin() + std::ptrdiff_t(error.offset), '\n'));
            linesCounted_ = error.offset;
            error.line = lineCount_ + 1;
            // Go on with the next game that starts on a line of its own.
            const std::size_t resume = text_.find("\n[Event ", error.offset);
            offset_ = resume == std::string_view::npos ? text_.size() : resume + 1;
        } else {
            offset_ = end;
        }
        if (game.tags.empty() && game.nodes.size() == 1 && game.result.empty() && !game.error)
            continue; // blanks or comments between games
        return true;
    }
}

} // namespace chess
