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

GameReader::GameReader(std::string_view text, Encoding encoding) : text_(text), encoding_(encoding)
{
    // A byte order mark some editors put first.
    if (text_.substr(0, 3) == "\xEF\xBB\xBF")
        offset_ = 3;
}

namespace {

bool isBlank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\v'; }

} // namespace

std::size_t GameReader::nextGameStart(std::size_t from) const
{
    // A line "[Event ...", or any tag line after a blank line.
    for (std::size_t at = text_.find("\n[", from); at != std::string_view::npos; at = text_.find("\n[", at + 1)) {
        if (text_.compare(at + 1, 7, "[Event ") == 0)
            return at + 1;
        std::size_t before = at;
        while (before > from && (text_[before - 1] == ' ' || text_[before - 1] == '\t' || text_[before - 1] == '\r'))
            --before;
        if (before > from && text_[before - 1] == '\n')
            return at + 1;
    }
    return text_.size();
}

bool GameReader::next(Game& game)
{
    for (;;) {
        while (offset_ < text_.size() && isBlank(text_[offset_]))
            ++offset_;
        if (offset_ >= text_.size())
            return false;

        game.resetKeepingNodes(); // the nodes of the game before are filled again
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
            offset_ = nextGameStart(error.offset);
        } else {
            offset_ = end;
        }
        if (game.tags.empty() && game.nodes.size() == 1 && game.result.empty() && !game.error)
            continue; // blanks or comments between games
        return true;
    }
}

} // namespace chess
