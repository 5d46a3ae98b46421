/*
 * Sorts pasted text into a FEN position, PGN games or neither. The text is trimmed first. A single
 * line whose first field looks like a board goes to the FEN parser; all other text goes to the
 * game reader, whose stopping points are joined into one sentence for the user.
 */
#include "programs/explorer/logic/PasteText.h"

#include "lib/chess/GameReader.h"

#include <algorithm>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string_view trimmed(std::string_view text)
{
    // The byte order mark is removed before blanks, since it can come before them.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")  // a byte order mark some editors copy too
        text.remove_prefix(3);
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Splits on runs of blanks, so no field is ever empty.
std::vector<std::string_view> fieldsOf(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && isBlank(line[at]))
            ++at;
        const std::size_t start = at;
        while (at < line.size() && !isBlank(line[at]))
            ++at;
        if (at > start)
            fields.push_back(line.substr(start, at - start));
    }
    return fields;
}

// A board in FEN: ranks of piece letters and digits between slashes. No
// move of PGN holds a slash, and a result's "1/2" holds no piece letter.
bool looksLikeBoard(std::string_view field)
{
    // Needs two slashes and only board characters: a full board row string passes, while "1/2-1/2"
    // fails on its hyphens.
    return std::count(field.begin(), field.end(), '/') >= 2 &&
           field.find_first_not_of("pnbrqkPNBRQK12345678/") == std::string_view::npos;
}

bool allDigits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

PasteResult readFen(const std::vector<std::string_view>& fields)
{
    // EPD writes operations ("bm Nf3; id ...") where FEN has its counters.
    const std::size_t taken = fields.size() > 4 && !allDigits(fields[4]) ? 4 : fields.size();
    std::string fen;
    for (std::size_t i = 0; i < taken; ++i)
        fen += (i ? " " : "") + std::string(fields[i]);
    PasteResult result;
    std::string why;
    result.position = chess::Position::fromFen(fen, &why);
    if (result.position)
        result.kind = PasteKind::Position;
    else
        result.error = "The FEN does not read: " + why + ".";
    return result;
}

PasteResult readGames(std::string_view text)
{
    PasteResult result;
    chess::GameReader reader(text);
    std::vector<std::string> faults;
    for (chess::Game game; reader.next(game);) {
        // The reader gives a game even for stray words: no tags and only the root node means
        // nothing was read.
        if (game.tags.empty() && game.nodes.size() == 1)
            continue;  // words that are no moves
        if (game.error)
            faults.push_back("game " + std::to_string(result.games.size() + 1) + " stops at line " +
                             std::to_string(game.error->line) + ": " + game.error->message);
        // A game that stops early is still kept, as far as it read.
        result.games.push_back(game);
    }
    if (result.games.empty()) {
        result.error = "The text is neither a position in FEN nor games in PGN.";
        return result;
    }
    result.kind = PasteKind::Games;
    for (std::size_t i = 0; i < faults.size(); ++i)
        result.error += (i ? "; " : "") + faults[i];
    if (!result.error.empty()) {
        // Every fault starts with "game", so this turns its 'g' into 'G'.
        result.error[0] = char(result.error[0] - 'a' + 'A');
        result.error += ".";
    }
    return result;
}

}  // namespace

PasteResult readPaste(std::string_view text)
{
    text = trimmed(text);
    // Text of several lines is never taken as FEN, even if its first field looks like a board.
    if (text.find('\n') == std::string_view::npos) {
        const std::vector<std::string_view> fields = fieldsOf(text);
        if (!fields.empty() && looksLikeBoard(fields.front()))
            return readFen(fields);
    }
    return readGames(text);
}
