/*
 * Classifies each line of a PGN text by its place in a game, keeping state from call to call, so
 * lines must be given in file order. next() first tries the line as a tag line and decides from
 * that state whether it starts a game. Before the first tag line, taglessLine() uses readTokens()
 * to find games without tags. In move text, endsInsideComment carries the brace comment state from
 * line to line, and that state decides whether a later tag line may start a game.
 */
#include "lib/pgn_text/GameSplitter.h"

#include "lib/pgn_text/TagLine.h"

namespace pgn_text {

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
    // The scan alternates between finding the closing brace and finding the next opening one. A
    // ';' inside braces hides nothing. Example: "e4 {good ; e5" starting outside finds '{' at 3
    // and ';' at 9, so the comment opens, no '}' follows, and the result is true.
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
        if (semicolon < open) {  // a rest-of-line comment comes first
            const std::size_t lineEnd = text.find('\n', semicolon);
            // With no LF after the ';', the rest of the text is hidden and no brace can open.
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

bool isResultToken(std::string_view token)
{
    return token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "*";
}

namespace {

constexpr bool isTokenBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// A line of move text before the first tag line, as games without tags need
// it: whether it holds a token outside comments, and whether its last one is
// a result. Updates the brace comment state.
struct TokenLine {
    bool hasToken = false;
    bool endsWithResult = false;
};

// Each token overwrites endsWithResult, so it tells about the line's last token. Example: "1. e4
// e5 1-0 {won}" gives true, since the comment is no token.
TokenLine readTokens(std::string_view line, bool& inComment)
{
    TokenLine read;
    std::size_t i = 0;
    while (i < line.size()) {
        if (inComment) {
            const std::size_t close = line.find('}', i);
            // The comment runs past the line's end; inComment stays set for the next line.
            if (close == std::string_view::npos)
                return read;
            inComment = false;
            i = close + 1;
        } else if (line[i] == '{') {
            inComment = true;
            ++i;
        } else if (line[i] == ';') {
            return read;
        } else if (isTokenBlank(line[i])) {
            ++i;
        } else {
            std::size_t end = i;
            while (end < line.size() && !isTokenBlank(line[end]) && line[end] != '{' && line[end] != ';')
                ++end;
            read.hasToken = true;
            read.endsWithResult = isResultToken(line.substr(i, end - i));
            i = end;
        }
    }
    return read;
}

}  // namespace

GameSplitter::Line GameSplitter::next(std::string_view line, bool tooLong)
{
    std::string_view text = line;
    // Leading blanks are cut only for the '[' test; the '%' tests below look at the raw line, so
    // an indented '%' line is not a '%' line.
    while (!text.empty() && isTagBlank(text.front()))
        text.remove_prefix(1);

    // A line that is too long is never read as tags.
    if (!tooLong && !text.empty() && text.front() == '[' && parseTagLine(text, tags_)) {
        bool newGame = !inGame_;
        if (inMoves_) {
            // In move text, a tag line that does not start a game falls through below and is read
            // as move text.
            newGame = tags_.front().name == "Event" || !inComment_;
        } else {
            // Example: a header holding Event and Site has bits 0 and 1 set, so a further [Event
            // "x"] line starts a new game. This line's own tags are added only after the test, so
            // a repeat within one line does not count.
            for (const TagView& tag : tags_) {
                const int roster = rosterIndexOf(tag.name);
                if (roster >= 0 && (rosterSeen_ & (1u << roster)))
                    newGame = true;
            }
        }
        if (newGame || !inMoves_) {
            if (newGame) {
                inGame_ = tagged_ = true;
                inMoves_ = inComment_ = false;
                // The bits are cleared before this line's tags are added, so they count for the
                // new header.
                rosterSeen_ = 0;
            }
            for (const TagView& tag : tags_)
                if (const int roster = rosterIndexOf(tag.name); roster >= 0)
                    rosterSeen_ |= 1u << roster;
            return newGame ? Line::GameStart : Line::Tag;
        }
    }
    if (tooLong && !inMoves_ && !text.empty() && text.front() == '[') {
        // Clearing also keeps tags() from holding views into an earlier line.
        tags_.clear();  // a header line too long to read: the game stays whole
        if (inGame_)
            return Line::Skipped;
        inGame_ = tagged_ = true;
        inComment_ = false;
        rosterSeen_ = 0;
        return Line::GameStart;
    }
    // tagged_ is never cleared, so once a tag line is read, tagless reading ends for good.
    if (!tagged_)
        return taglessLine(line);
    if (!inMoves_) {
        // In a header, blank and '%' lines are passed over; the first other line, or any line too
        // long, begins the move text.
        if (!tooLong && (text.empty() || line.front() == '%'))
            return Line::Skipped;
        inMoves_ = true;
    } else if (!line.empty() && line.front() == '%' && !inComment_) {
        return Line::Skipped;
    }
    inComment_ = endsInsideComment(line, inComment_);
    return Line::Moves;
}

GameSplitter::Line GameSplitter::taglessLine(std::string_view line)
{
    if (!line.empty() && line.front() == '%' && !inComment_)
        return inGame_ ? Line::Skipped : Line::Outside;
    const TokenLine tokens = readTokens(line, inComment_);
    Line role = inGame_ ? Line::Moves : Line::Outside;
    // Example: "1. e4 e5 1-0" sets afterResult_, so a following "1. d4" is a TaglessStart. Lines
    // without tokens leave afterResult_ as it was, so blank lines between games keep the split.
    if (tokens.hasToken && (!inGame_ || afterResult_)) {
        role = Line::TaglessStart;
        // Setting inMoves_ lets a later tag line outside a comment start a tagged game.
        inGame_ = inMoves_ = true;
    }
    if (tokens.hasToken)
        afterResult_ = tokens.endsWithResult;
    return role;
}

}  // namespace pgn_text
