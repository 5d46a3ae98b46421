#pragma once
// Where the games of a PGN text begin and end: the one rule every reader of
// PGN files here follows (pgn_scan's fast scanner keeps its own loop for
// speed and is held to the same table of cases).
//
// A game is a header, a run of tag lines ([Name "value"], possibly several
// on a line; blank lines and lines starting with '%' between them are passed
// over), and the move text after it, up to the next game. The next game
// starts at
//   * a tag line after move text, outside a brace comment; inside a brace
//     comment, only at a line whose first tag is Event, so that one unclosed
//     brace cannot swallow the rest of the file;
//   * a tag line of a header that repeats one of the eight roster tags, so
//     that a game without move text is not merged with the next.
// In move text, ';' outside a brace comment and '%' at a line's start hide
// the rest of their line. A line longer than a reader takes whole is move
// text, but for one that starts with '[' where no move text has begun: that
// is a header line too long to read, and the game stays whole.
//
// Before the first tag line, blank lines, comments and '%' lines belong to
// no game, and move text forms games without tags: one starts at the first
// line holding a token outside comments, and again at each such line after
// a line whose last token is a result (1-0, 0-1, 1/2-1/2, *).

#include "lib/pgn_text/TagPair.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace pgn_text {

// The tags PGN writes first, in order; a header never holds one twice.
inline constexpr std::size_t kRosterSize = 8;
inline constexpr std::string_view kRosterNames[kRosterSize] = {"Event", "Site",  "Date",   "Round",
                                                               "White", "Black", "Result", "ECO"};

// Index of a roster tag name in kRosterNames, or -1.
int rosterIndexOf(std::string_view name);

// Whether the text leaves a brace comment open, starting `inComment` or not.
// A ';' outside a brace comment hides the rest of its line.
bool endsInsideComment(std::string_view text, bool inComment);

// Whether a token is a game's result: 1-0, 0-1, 1/2-1/2 or *.
bool isResultToken(std::string_view token);

class GameSplitter {
public:
    enum class Line {
        Outside,       // a blank, comment or '%' line before any game
        GameStart,     // a tag line that starts a game (or a header line too long to read)
        Tag,           // a further tag line of the game's header
        Skipped,       // a blank or '%' line of a header, a header line too long to read, a '%' line of moves
        TaglessStart,  // the first line of a game without tags
        Moves,         // a line of move text
    };

    // Takes the next line, without its line end (a CR before the LF removed).
    // `tooLong`: the line is longer than the reader takes whole; `line` holds
    // what of it the reader has (at least its start, when it has any).
    Line next(std::string_view line, bool tooLong = false);

    // The tag pairs of the last GameStart or Tag line; views into that line.
    const std::vector<TagView>& tags() const { return tags_; }

private:
    Line taglessLine(std::string_view line);

    bool inGame_ = false;
    bool inMoves_ = false;
    bool tagged_ = false;      // a tag line has been read: games without tags are over
    bool inComment_ = false;   // a brace comment of the move text is open
    bool afterResult_ = false; // a game without tags ended its last line with its result
    unsigned rosterSeen_ = 0;  // roster tags of the header, a bit each
    std::vector<TagView> tags_;
};

}  // namespace pgn_text
