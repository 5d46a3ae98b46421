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
// text. Blank lines before the first game belong to no game; other text
// before the first tag line forms a game without tags.

#include "pgn_text/TagPair.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace pgntext {

// The tags PGN writes first, in order; a header never holds one twice.
inline constexpr std::size_t kRosterSize = 8;
inline constexpr std::string_view kRosterNames[kRosterSize] = {"Event", "Site",  "Date",   "Round",
                                                               "White", "Black", "Result", "ECO"};

// Index of a roster tag name in kRosterNames, or -1.
int rosterIndexOf(std::string_view name);

// Whether the text leaves a brace comment open, starting `inComment` or not.
// A ';' outside a brace comment hides the rest of its line.
bool endsInsideComment(std::string_view text, bool inComment);

class GameSplitter {
public:
    enum class Line {
        Outside,    // a blank line before any game
        GameStart,  // a tag line that starts a game
        Tag,        // a further tag line of the game's header
        Skipped,    // a blank or '%' line of a header, or a '%' line of move text
        Moves,      // a line of move text; the first of a game without tags starts it
    };

    // Takes the next line, without its line end (a CR before the LF removed).
    // `tooLong`: the line is longer than the reader takes whole; it is move
    // text, and `line` holds what of it the reader has (possibly nothing).
    Line next(std::string_view line, bool tooLong = false);

    // The tag pairs of the last GameStart or Tag line; views into that line.
    const std::vector<TagView>& tags() const { return tags_; }

private:
    bool inGame_ = false;
    bool inMoves_ = false;
    bool inComment_ = false;   // a brace comment of the move text is open
    unsigned rosterSeen_ = 0;  // roster tags of the header, a bit each
    std::vector<TagView> tags_;
};

}  // namespace pgntext
