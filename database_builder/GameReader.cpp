/*
 * Groups the lines from a LineReader into PgnGame records and hands each finished one to a
 * callback. readAll sorts each line into a header tag line, move text or filler between games,
 * using inMoves_ and whether a brace comment is open. addTags and addMoveLine fill game_.
 * finishGame trims it, delivers it and resets it together with the per-game counters.
 */
#include "GameReader.h"

#include "BookLayout.h"
#include "MoveText.h"

namespace book {

namespace {

std::string_view withoutLeadingBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    return s;
}

}  // namespace

bool GameReader::commentOpen()
{
    // Only the bytes added since the last call are scanned, starting from the state the earlier
    // text ended in. This way long move text is not scanned again for every line.
    const std::string_view fresh = std::string_view(game_.moves).substr(scanned_);
    scannedInComment_ = endsInsideComment(fresh, scannedInComment_);
    scanned_ = game_.moves.size();
    return scannedInComment_;
}

void GameReader::startGame(std::uint64_t line)
{
    // Keeps the first line that gave the game content; later calls leave it unchanged.
    if (game_.firstLine == 0)
        game_.firstLine = line;
}

bool GameReader::repeatsRosterTag() const
{
    for (const TagView& tag : lineTags_) {
        const int index = rosterIndexOf(tag.name);
        // A roster tag already seen in this header means the line opens another game.
        if (index >= 0 && game_.hasRoster[static_cast<std::size_t>(index)])
            return true;
    }
    return false;
}

void GameReader::addTags()
{
    for (const TagView& tag : lineTags_) {
        ++game_.tagCount;
        const int index = rosterIndexOf(tag.name);
        if (index >= 0) {
            game_.roster[static_cast<std::size_t>(index)] = tag.value;
            game_.hasRoster[static_cast<std::size_t>(index)] = true;
        } else if (allTags_ || tag.name == "SetUp" || tag.name == "FEN") {   // the moves depend on these two
            tagBytes_ += tag.name.size() + tag.value.size();
            // Only tags outside the roster count toward the limit. Once over it, the game is
            // marked and its remaining tags are dropped.
            if (tagBytes_ > kMaxGameBytes) {   // a header no game can have
                game_.tooLong = true;
                return;
            }
            game_.otherTags.push_back({std::string(tag.name), std::string(tag.value)});
        }
    }
}

void GameReader::addMoveLine(std::string_view line)
{
    if (game_.tooLong)
        return;
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);     // trailing blanks carry nothing
    if (!game_.moves.empty())
        game_.moves += lineEnd_;
    game_.moves += line;
    // scanned_ goes back to 0 with the text, since an offset past the cleared string would make
    // the next substr throw.
    if (game_.moves.size() > kMaxGameBytes) {
        game_.tooLong = true;
        game_.moves.clear();             // it will not be written; free the room
        scanned_ = 0;
    }
}

GameReader::Outcome GameReader::readAll(LineReader& lines, const std::function<bool(PgnGame&)>& onGame)
{
    const auto finishGame = [&]() {
        // Blank lines after the move text belong to no game.
        while (!game_.moves.empty() && (game_.moves.back() == '\n' || game_.moves.back() == '\r'))
            game_.moves.pop_back();
        // An empty game is not handed on, and it counts as wanting more.
        const bool more = game_.empty() || onGame(game_);
        game_.clear();
        inMoves_ = false;
        tagBytes_ = scanned_ = 0;
        scannedInComment_ = false;
        return more;
    };

    std::string_view line;
    for (;;) {
        const LineReader::Status status = lines.next(line);
        if (status == LineReader::Status::End) {
            game_.lastInFile = true;
            return finishGame() ? Outcome::Finished : Outcome::Stopped;
        }
        if (status == LineReader::Status::Failed)
            return Outcome::Failed;
        if (status == LineReader::Status::TooLong) {
            startGame(lines.lineNumber());
            game_.lineTooLong = true;
            inMoves_ = true;
            continue;
        }

        const std::string_view text = withoutLeadingBlanks(line);
        if (!text.empty() && text.front() == '[') {
            lineTags_.clear();
            if (parseTagLine(text, lineTags_, tagScratch_)) {
                bool newGame;
                // Inside move text, a tag line starts a game when it opens with Event or no
                // comment is open. After `1. e4 {unclosed`, a `[Site "y"]` line joins the move
                // text, but `[Event "x"]` starts a new game.
                if (inMoves_)
                    newGame = lineTags_.front().name == "Event" || !commentOpen();
                else
                    newGame = repeatsRosterTag();
                if (newGame || !inMoves_) {
                    if (newGame && !finishGame())
                        return Outcome::Stopped;
                    startGame(lines.lineNumber());
                    addTags();
                    continue;
                }
            }
        }
        if (!inMoves_) {
            if (text.empty())
                continue;                      // blank lines around a header
            // Tested on `line` rather than `text`, so only a % in the first column counts as an
            // escape.
            if (line.front() == '%')
                continue;                      // PGN escape line
            inMoves_ = true;
        } else if (!line.empty() && line.front() == '%' && !commentOpen()) {
            continue;
        }
        startGame(lines.lineNumber());
        addMoveLine(line);
    }
}

}  // namespace book
