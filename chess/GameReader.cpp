/*
 * Splits a PGN text into games and parses them one at a time into a reused Game. gameEnd feeds
 * whole lines through splitter_ to find where the next game begins. next then gives the parser
 * only the text up to that point, so a fault in one game cannot run into the next. offset_, end_
 * and lineStart_ carry the read position between calls.
 */
#include "chess/GameReader.h"

#include "chess/GameParser.h"

#include <algorithm>

namespace chess {

// Only the first game of `bytes` is read; any text after it is never looked at.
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
        offset_ = lineStart_ = 3;
}

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\v';
}

}  // namespace

std::size_t GameReader::gameEnd()
{
    using Line = pgntext::GameSplitter::Line;
    while (lineStart_ < text_.size()) {
        const std::size_t start = lineStart_;
        std::size_t end = text_.find('\n', start);
        lineStart_ = end == std::string_view::npos ? text_.size() : end + 1;
        end = end == std::string_view::npos ? text_.size() : end;
        if (end > start && text_[end - 1] == '\r')
            --end;
        const Line line = splitter_.next(text_.substr(start, end - start));
        // The `start > offset_` test stops the line that opens the current game from also ending
        // it.
        if (line == Line::GameStart && start > offset_)
            return start;
        if (line == Line::Outside && offset_ < lineStart_)
            offset_ = lineStart_;  // a blank or escape line before the first game
    }
    return text_.size();
}

int GameReader::lineOf(std::size_t offset)
{
    if (offset < linesCounted_) {
        linesCounted_ = 0;
        lineCount_ = 0;
    }
    lineCount_ +=
        int(std::count(text_.begin() + std::ptrdiff_t(linesCounted_), text_.begin() + std::ptrdiff_t(offset), '\n'));
    linesCounted_ = offset;
    return lineCount_ + 1;
}

bool GameReader::next(Game& game)
{
    for (;;) {
        while (offset_ < text_.size() && isBlank(text_[offset_]))
            ++offset_;
        if (offset_ >= end_)
            end_ = gameEnd();
        if (offset_ >= text_.size())
            return false;

        game.resetKeepingNodes();  // the nodes of the game before are filled again
        gameOffset_ = offset_;
        GameParser parser(text_.substr(0, end_), offset_, encoding_, game, spare_);
        // The reader moves at least one byte past the start, so a parser that consumes nothing
        // still moves it on.
        const std::size_t stopped = std::max(parser.run(), offset_ + 1);
        if (game.error)
            game.error->line = lineOf(game.error->offset);
        // Text after a game's result is ignored, but for more games without tags.
        offset_ = game.tags.empty() && !game.error ? std::min(stopped, end_) : end_;
        if (game.tags.empty() && game.nodes.size() == 1 && game.result.empty() && !game.error)
            continue;  // blanks or comments between games
        return true;
    }
}

}  // namespace chess
