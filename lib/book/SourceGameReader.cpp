/*
 * Turns the lines of one source file into PgnGame records. The GameSplitter classifies each line.
 * Tag lines fill the roster or the other kept tags, and move lines are joined into the move text.
 * A new game start or the end of input hands the collected game to the callback. One game_ is
 * reused and cleared after each hand-off, so the callback must copy anything it keeps.
 */
#include "lib/book/SourceGameReader.h"

#include "lib/book/BookLayout.h"
#include "lib/pgn_text/TagLine.h"

namespace book {

void SourceGameReader::startGame(std::uint64_t line)
{
    // This runs for every line inside a game, but only the first call sets firstLine, since
    // clear() resets it to 0.
    if (game_.firstLine == 0)
        game_.firstLine = line;
}

void SourceGameReader::addTags(const std::vector<pgn_text::TagView>& tags)
{
    for (const pgn_text::TagView& tag : tags) {
        ++game_.tagCount;
        // A loose value's stray quotes are escaped, so the database reads as PGN.
        std::string_view value = tag.value;
        if (value.find('"') != std::string_view::npos) {
            pgn_text::escapeStrayQuotes(value, escaped_);
            // escaped_ is shared by all tags, which is safe because the value is copied into the
            // game below before the next tag overwrites it.
            value = escaped_;
        }
        const int index = pgn_text::rosterIndexOf(tag.name);
        if (index >= 0) {
            game_.roster[static_cast<std::size_t>(index)] = value;
            game_.hasRoster[static_cast<std::size_t>(index)] = true;
        } else if (allTags_ || tag.name == "SetUp" || tag.name == "FEN") {  // the moves depend on these two
            tagBytes_ += tag.name.size() + value.size();
            // Returning here drops the rest of this line's tags. tooLong also makes addMoveLine
            // ignore all later move lines.
            if (tagBytes_ > kMaxGameBytes) {  // a header no game can have
                game_.tooLong = true;
                return;
            }
            game_.otherTags.push_back({std::string(tag.name), std::string(value)});
        }
    }
}

void SourceGameReader::addMoveLine(std::string_view line)
{
    if (game_.tooLong)
        return;
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);  // trailing blanks carry nothing
    // Lines are joined with lineEnd_, so the stored move text uses the output's line ends whatever
    // the input used.
    if (!game_.moves.empty())
        game_.moves += lineEnd_;
    game_.moves += line;
    if (game_.moves.size() > kMaxGameBytes) {
        game_.tooLong = true;
        game_.moves.clear();  // it will not be written; free the room
    }
}

SourceGameReader::Outcome SourceGameReader::readAll(pgn_text::LineReader& lines,
                                                    const std::function<bool(PgnGame&)>& onGame)
{
    using Line = pgn_text::GameSplitter::Line;
    const auto finishGame = [&]() {
        // Blank lines after the move text belong to no game.
        while (!game_.moves.empty() && (game_.moves.back() == '\n' || game_.moves.back() == '\r'))
            game_.moves.pop_back();
        // An empty game (no tags, no moves, no flag set) is not passed on, and reading continues.
        const bool more = game_.empty() || onGame(game_);
        game_.clear();
        // The header byte budget is per game, so it restarts along with game_.
        tagBytes_ = 0;
        return more;
    };

    std::string_view line;
    for (;;) {
        const pgn_text::LineReader::Status status = lines.next(line);
        if (status == pgn_text::LineReader::Status::End) {
            game_.lastInFile = true;
            // End of input finishes the last game, marked lastInFile; the result is Stopped only
            // if the callback refuses that game.
            return finishGame() ? Outcome::Finished : Outcome::Stopped;
        }
        if (status == pgn_text::LineReader::Status::Failed)
            return Outcome::Failed;
        const bool tooLong = status == pgn_text::LineReader::Status::TooLong;
        const Line role = splitter_.next(line, tooLong);
        if (role == Line::Outside)
            continue;
        // The previous game is handed on before this line begins the next one, so lines never mix
        // across games.
        if (role == Line::GameStart || role == Line::TaglessStart) {
            if (!finishGame())
                return Outcome::Stopped;
        }
        startGame(lines.lineNumber());
        if (tooLong)
            game_.lineTooLong = true;  // a line too long to read: the game is reported, not written
        else if (role == Line::GameStart || role == Line::Tag)
            addTags(splitter_.tags());
        else if (role == Line::Moves || role == Line::TaglessStart)
            addMoveLine(line);
    }
}

}  // namespace book
