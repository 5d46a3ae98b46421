#pragma once
// Splits the lines of a PGN file into games.
//
// A header is a run of tag lines; the move text runs from the first other
// line to the next tag line outside a brace comment. A tag line that opens
// with an Event tag starts a new game even inside a comment, so that one
// unclosed brace cannot swallow the rest of the file; a repeated roster tag
// inside a header starts a new game, so that a game without move text is
// not merged with the next.

#include "LineReader.h"
#include "PgnGame.h"

#include <functional>
#include <string>

namespace book {

class GameReader {
public:
    enum class Outcome { Finished, Stopped, Failed };

    // `lineEnd` joins the lines of the move text.
    explicit GameReader(std::string lineEnd) : lineEnd_(std::move(lineEnd)) {}

    // Calls `onGame` for each game as it completes; `onGame` returns false to
    // stop reading. Failed means a read error (see LineReader::error).
    Outcome readAll(LineReader& lines, const std::function<bool(PgnGame&)>& onGame);

private:
    bool commentOpen();
    void startGame(std::uint64_t line);
    void addTags(std::vector<Tag>& tags);
    void addMoveLine(std::string_view line);
    bool repeatsRosterTag(const std::vector<Tag>& tags) const;

    std::string lineEnd_;
    PgnGame game_;
    std::vector<Tag> lineTags_;
    bool inMoves_ = false;
    std::size_t tagBytes_ = 0;
    std::size_t scanned_ = 0;     // move text looked at for comments so far
    bool scannedInComment_ = false;
};

}  // namespace book
