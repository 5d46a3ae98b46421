/*
 * Applies the game-boundary rule from the header, one line at a time. inGame_, inMoves_,
 * inComment_ and the roster bits carry state between calls, so lines must be given in file order.
 * endsInsideComment follows brace comments across move-text lines.
 */
#include "pgn_text/GameSplitter.h"

#include "pgn_text/TagLine.h"

namespace pgntext {

int rosterIndexOf(std::string_view name)
{
    for (std::size_t i = 0; i < kRosterSize; ++i)
        if (name == kRosterNames[i])
            return static_cast<int>(i);
    return -1;
}

bool endsInsideComment(std::string_view text, bool inComment)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (inComment) {
            const std::size_t close = text.find('}', pos);
            if (close == std::string_view::npos)
                return true;
            inComment = false;
            pos = close + 1;
            continue;
        }
        const std::size_t open = text.find('{', pos);
        if (open == std::string_view::npos)
            return false;
        const std::size_t semicolon = text.find(';', pos);
        // A semicolon not found is npos, which is never less than open. For example, "e4 ; {x"
        // stops at the semicolon and returns false.
        if (semicolon < open) {  // a rest-of-line comment comes first
            const std::size_t lineEnd = text.find('\n', semicolon);
            if (lineEnd == std::string_view::npos)
                return false;
            pos = lineEnd + 1;
            continue;
        }
        inComment = true;
        pos = open + 1;
    }
    return inComment;
}

GameSplitter::Line GameSplitter::next(std::string_view line, bool tooLong)
{
    std::string_view text = line;
    while (!text.empty() && isTagBlank(text.front()))
        text.remove_prefix(1);

    if (!tooLong && !text.empty() && text.front() == '[' && parseTagLine(text, tags_)) {
        bool newGame = !inGame_;
        if (inMoves_) {
            // In move text, a tag line outside a comment starts a game. Inside a comment, only a
            // line whose first tag is Event starts one.
            newGame = tags_.front().name == "Event" || !inComment_;
        } else {
            for (const TagView& tag : tags_) {
                const int roster = rosterIndexOf(tag.name);
                // In a header, a repeated roster tag starts a new game. For example, "[Event]"
                // lines of two games with no moves between them are split at the second Event.
                if (roster >= 0 && (rosterSeen_ & (1u << roster)))
                    newGame = true;
            }
        }
        // A non-Event tag line inside an open comment falls through and is counted as move text.
        if (newGame || !inMoves_) {
            if (newGame) {
                inGame_ = true;
                inMoves_ = inComment_ = false;
                rosterSeen_ = 0;
            }
            for (const TagView& tag : tags_)
                if (const int roster = rosterIndexOf(tag.name); roster >= 0)
                    rosterSeen_ |= 1u << roster;
            return newGame ? Line::GameStart : Line::Tag;
        }
    }
    if (!inMoves_) {
        // The '%' test uses the untrimmed line, so only a '%' in the first column hides a header
        // line. Before any game, a blank or '%' line is Outside.
        if (!tooLong && (text.empty() || line.front() == '%'))
            return inGame_ ? Line::Skipped : Line::Outside;
        // Any other line starts move text. With no header before it, the line starts a game
        // without tags.
        inGame_ = inMoves_ = true;
    } else if (!line.empty() && line.front() == '%' && !inComment_) {
        return Line::Skipped;
    }
    // Comment state is carried into the next line, so a brace opened here affects whether the next
    // tag line starts a game.
    inComment_ = endsInsideComment(line, inComment_);
    return Line::Moves;
}

}  // namespace pgntext
