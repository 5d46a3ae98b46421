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
#include "TagLine.h"

#include <functional>
#include <string>

namespace book {

class GameReader {
public:
    enum class Outcome { Finished, Stopped, Failed };

    // `lineEnd` joins the lines of the move text. Of the tags other than the
    // eight roster tags only SetUp and FEN are kept, or all with `allTags`.
    explicit GameReader(std::string lineEnd, bool allTags = false)
        : lineEnd_(std::move(lineEnd)), allTags_(allTags)
    {
    }

    // Calls `onGame` for each game as it completes; `onGame` returns false to
    // stop reading. Failed means a read error (see LineReader::error).
    Outcome readAll(LineReader& lines, const std::function<bool(PgnGame&)>& onGame);

private:
    bool commentOpen();
    void startGame(std::uint64_t line);
    void addTags();
    void addMoveLine(std::string_view line);
    bool repeatsRosterTag() const;

    std::string lineEnd_;
    bool allTags_;
    PgnGame game_;
    std::vector<TagView> lineTags_;
    std::string tagScratch_;
    bool inMoves_ = false;
    std::size_t tagBytes_ = 0;
    std::size_t scanned_ = 0;     // move text looked at for comments so far
    bool scannedInComment_ = false;
};

}  // namespace book
