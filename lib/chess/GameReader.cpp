/*
 * Splits a PGN text into games and reads each in turn: lines go to the splitter one at a time to
 * find where games start. The text from one start to the next goes to GameParser, which fills the
 * caller's game and reuses node storage through spare_. A fault's offset is then turned into a
 * line number, and chunks that yield nothing are skipped.
 */
#include "lib/chess/GameReader.h"

#include "lib/chess/GameParser.h"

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
        lineStart_ = 3;
}

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\v';
}

}  // namespace

std::size_t GameReader::nextGameStart()
{
    using Line = pgn_text::GameSplitter::Line;
    while (lineStart_ < text_.size()) {
        const std::size_t start = lineStart_;
        std::size_t end = text_.find('\n', start);
        // The last line may lack a '\n'. A trailing '\r' is dropped so that CRLF lines reach the
        // splitter like LF ones.
        lineStart_ = end == std::string_view::npos ? text_.size() : end + 1;
        end = end == std::string_view::npos ? text_.size() : end;
        if (end > start && text_[end - 1] == '\r')
            --end;
        const Line line = splitter_.next(text_.substr(start, end - start));
        if (line == Line::GameStart || line == Line::TaglessStart)
            return start;
    }
    return text_.size();
}

int GameReader::lineOf(std::size_t offset)
{
    // Counts '\n' only between the offset asked last time and this one. An earlier offset restarts
    // the count from the text's start. The line returned is 1-based.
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
    if (!started_) {
        started_ = true;
        next_ = nextGameStart();
    }
    for (;;) {
        if (next_ >= text_.size())
            return false;
        std::size_t start = next_;
        next_ = nextGameStart();
        while (start < next_ && isBlank(text_[start]))
            ++start;

        game.resetKeepingNodes();  // the nodes of the game before are filled again
        gameOffset_ = start;
        // Cutting the text at the next game's start keeps the parser from reading into that game.
        GameParser parser(text_.substr(0, next_), start, encoding_, game, spare_);
        parser.run();  // text after the result, up to the next game, is ignored
        if (game.error)
            game.error->line = lineOf(game.error->offset);
        if (game.tags.empty() && game.nodes.size() == 1 && game.result.empty() && !game.error)
            continue;  // nothing but comments
        return true;
    }
}

}  // namespace chess
