/*
 * Reads a PGN file the plain way, for comparison with the scan. It skips a UTF-8 byte-order mark,
 * splits the rest into lines and gives each line to the shared GameSplitter, which says where
 * games start and which tags a line holds. For each game it keeps the last raw value of each tag
 * name. Values are decoded as UTF-8 if the whole file is valid UTF-8, and otherwise as cp1252.
 * readFile builds the File once, and findGames then keeps each game whose values meet every text
 * and range condition of the query.
 */
#include "lib/pgn_scan/tests/PlainModel.h"

#include "lib/pgn_text/Encoding.h"
#include "lib/pgn_text/GameSplitter.h"
#include "lib/pgn_text/TextFold.h"

#include <map>
#include <optional>

namespace model {

namespace {

// start is the byte offset of the line's first byte in the whole file.
struct Line {
    std::size_t start;
    std::string text;  // without its line end
};

// A last line without '\n' is still kept, and empty lines are kept as "". A trailing CR is dropped
// from the text but still counted in the offsets: "a\r\nb" gives {0,"a"} and {3,"b"}.
std::vector<Line> splitLines(const std::string& bytes, std::size_t from)
{
    std::vector<Line> lines;
    std::size_t start = from;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        const std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
        if (end == std::string::npos)
            end = bytes.size();
        std::string text = bytes.substr(start, end - start);
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        lines.push_back({start, text});
        start = next;
    }
    return lines;
}

// ASCII bytes are skipped. Each byte of 0x80 or more must start a sequence that decodeUtf8
// accepts, that is, one for which it does not return 0. A single bad sequence makes the whole file
// count as not UTF-8; an empty file counts as UTF-8.
bool validUtf8(const std::string& bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        std::uint32_t cp;
        const std::size_t n = pgn_text::decodeUtf8(std::string_view(bytes).substr(i), cp);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

// The first pass drops a backslash that stands before a quote or another backslash, so `a\"b`
// becomes `a"b`; a backslash before any other byte stays. The second pass always writes UTF-8. A
// byte of 0x80 or more is read as UTF-8 only if the file is UTF-8 and the sequence decodes;
// otherwise that single byte goes through cp1252, so 0xE9 becomes U+00E9, written C3 A9.
std::string decode(const std::string& raw, bool utf8)
{
    std::string text;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size() && (raw[i + 1] == '"' || raw[i + 1] == '\\'))
            ++i;
        text += raw[i];
    }
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        std::uint32_t cp = byte;
        std::size_t n = 1;
        if (byte >= 0x80) {
            n = utf8 ? pgn_text::decodeUtf8(std::string_view(text).substr(i), cp) : 0;
            if (n == 0) {
                n = 1;
                cp = pgn_text::cp1252ToUnicode(byte);
            }
        }
        pgn_text::appendUtf8(cp, out);
        i += n;
    }
    return out;
}

// last holds values still escaped and undecoded; a later tag with the same name overwrites an
// earlier one.
struct Game {
    std::size_t start = 0;
    std::map<std::string, std::string> last;  // raw values, the last of each name
};

// The games by the common splitting rule.
std::vector<std::pair<Game, std::size_t>> splitGames(const std::string& bytes, std::size_t maxLine)
{
    using Role = pgn_text::GameSplitter::Line;
    // Skipping the mark lets the first game start at offset 3, as the scan reports it.
    const std::size_t from = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    std::vector<std::pair<Game, std::size_t>> games;  // game, end
    Game game;
    bool haveGame = false;
    pgn_text::GameSplitter splitter;
    for (const Line& line : splitLines(bytes, from)) {
        // The second argument marks lines longer than maxLine. A new start closes the previous
        // game at this line's start, so each game ends where the next one begins and the games
        // tile the file from the first game on.
        const Role role = splitter.next(line.text, line.text.size() > maxLine);
        if (role == Role::GameStart || role == Role::TaglessStart) {
            if (haveGame)
                games.emplace_back(game, line.start);
            game = Game{line.start, {}};
            haveGame = true;
        }
        // Only start and tag lines add values, taken from the tags the splitter found on this
        // line.
        if (role == Role::GameStart || role == Role::Tag)
            for (const pgn_text::TagView& tag : splitter.tags())
                game.last[std::string(tag.name)] = tag.value;
    }
    // The last game runs to the end of the file, including any blank lines after it.
    if (haveGame)
        games.emplace_back(game, bytes.size());
    return games;
}

std::optional<long> year(const std::string& date)
{
    if (date.size() < 4)
        return std::nullopt;
    for (int i = 0; i < 4; ++i)
        if (!std::isdigit(static_cast<unsigned char>(date[i])))
            return std::nullopt;
    if (date.size() > 4 && std::isdigit(static_cast<unsigned char>(date[4])))
        return std::nullopt;
    const long year = std::stol(date.substr(0, 4));
    return year > 0 ? std::optional<long>(year) : std::nullopt;
}

// Spaces and tabs are trimmed, then only digits are allowed, at most 18 of them, which fits a
// 64-bit long. Only 1 to 3999 counts: " 2700 " gives 2700, while "0", "?" and "" give none.
std::optional<long> elo(const std::string& value)
{
    const std::size_t first = value.find_first_not_of(" \t"), last = value.find_last_not_of(" \t");
    const std::string t = first == std::string::npos ? std::string() : value.substr(first, last + 1 - first);
    if (t.empty() || t.size() > 18)
        return std::nullopt;
    for (const char c : t)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
    const long rating = std::stol(t);
    return rating >= 1 && rating <= 3999 ? std::optional<long>(rating) : std::nullopt;
}

// When ignoreCase is set, the condition text and each value go through the same fold.
std::string folded(const std::string& s)
{
    std::string out;
    pgn_text::foldText(s, out);
    return out;
}

// `?` one UTF-8 letter, `*` any run: tried every way, as slowly as plainly.
bool fits(std::string_view value, std::string_view pattern)
{
    if (pattern.empty())
        return value.empty();
    if (pattern.front() == '*') {
        for (std::size_t at = 0; at <= value.size(); ++at)
            if (fits(value.substr(at), pattern.substr(1)))
                return true;
        return false;
    }
    if (value.empty())
        return false;
    if (pattern.front() == '?') {
        std::size_t letter = 1;
        while (letter < value.size() && (static_cast<unsigned char>(value[letter]) & 0xC0) == 0x80)
            ++letter;
        return fits(value.substr(letter), pattern.substr(1));
    }
    return value.front() == pattern.front() && fits(value.substr(1), pattern.substr(1));
}

bool holds(const pgn_scan::TextCondition& c, const std::map<std::string, std::string>& values)
{
    const std::string want = c.ignoreCase ? folded(c.text) : c.text;
    // Any '*' or '?' makes the text a pattern; there is no escape, so these characters cannot be
    // searched for as literal letters.
    const bool pattern = want.find_first_of("*?") != std::string::npos;
    // The condition holds if any one of its tags matches; tags the game lacks are skipped.
    for (const std::string& tag : c.tags) {
        const auto found = values.find(tag);
        if (found == values.end())
            continue;
        const std::string value = c.ignoreCase ? folded(found->second) : found->second;
        bool ok = false;
        if (pattern) {
            // The match kind becomes anchoring: Exact uses the pattern as it is, Prefix adds a
            // trailing '*', and Contains adds a '*' at both ends. With Prefix, "K*ov" becomes
            // "K*ov*".
            const std::string anchored = c.match == pgn_scan::Match::Exact    ? want
                                         : c.match == pgn_scan::Match::Prefix ? want + "*"
                                                                             : "*" + want + "*";
            if (fits(value, anchored))
                return true;
            continue;
        }
        switch (c.match) {
        case pgn_scan::Match::Prefix:
            // rfind at position 0 is a starts-with test; an empty text matches any value that is
            // present.
            ok = value.rfind(want, 0) == 0;
            break;
        case pgn_scan::Match::Exact:
            ok = value == want;
            break;
        case pgn_scan::Match::Contains:
            ok = value.find(want) != std::string::npos;
            break;
        }
        if (ok)
            return true;
    }
    return false;
}

bool holds(const pgn_scan::RangeCondition& r, const std::map<std::string, std::string>& values)
{
    const auto number = [&](const char* tag, bool isYear) -> std::optional<long> {
        const auto found = values.find(tag);
        if (found == values.end())
            return std::nullopt;
        return isYear ? year(found->second) : elo(found->second);
    };
    // A value that is missing or cannot be read never falls in a range.
    const auto in = [&](std::optional<long> v) { return v && r.range.contains(*v); };
    const auto white = number("WhiteElo", false), black = number("BlackElo", false);
    switch (r.of) {
    case pgn_scan::RangeOf::Year:
        return in(number("Date", true));
    case pgn_scan::RangeOf::WhiteElo:
        return in(white);
    case pgn_scan::RangeOf::BlackElo:
        return in(black);
    case pgn_scan::RangeOf::BothElo:
        return in(white) && in(black);
    case pgn_scan::RangeOf::EitherElo:
        return in(white) || in(black);
    case pgn_scan::RangeOf::AverageElo:
        // Both ratings must be known, and the division rounds down: 2650 and 2640 give 2645, while
        // 2700 and 2500 give 2600.
        return white && black && r.range.contains((*white + *black) / 2);
    }
    return false;
}

}  // namespace

File readFile(const std::string& bytes, std::size_t maxLine)
{
    // Decided once for the whole file, so every value of every game is decoded the same way.
    const bool utf8 = validUtf8(bytes);
    File file;
    for (const auto& [game, end] : splitGames(bytes, maxLine)) {
        std::map<std::string, std::string> values;
        for (const auto& [name, raw] : game.last)
            values[name] = decode(raw, utf8);
        pgn_scan::GameRecord record;
        record.offset = game.start;
        // The length runs up to the next game's start, or to the end of the file.
        record.length = end - game.start;
        // A missing tag gives an empty field.
        const auto value = [&](const char* tag) {
            const auto f = values.find(tag);
            return f == values.end() ? std::string() : f->second;
        };
        record.event = value("Event");
        record.site = value("Site");
        record.date = value("Date");
        record.round = value("Round");
        record.white = value("White");
        record.black = value("Black");
        record.result = value("Result");
        record.eco = value("ECO");
        record.whiteElo = value("WhiteElo");
        record.blackElo = value("BlackElo");
        file.games.push_back(record);
        // values is kept in step with games, index for index, which findGames relies on.
        file.values.push_back(std::move(values));
    }
    return file;
}

// Games come out in file order. An empty query keeps every game, and each condition must hold for
// a game to be kept.
std::vector<pgn_scan::GameRecord> findGames(const File& file, const pgn_scan::Query& query)
{
    std::vector<pgn_scan::GameRecord> found;
    for (std::size_t i = 0; i < file.games.size(); ++i) {
        bool all = true;
        for (const auto& c : query.texts)
            all = all && holds(c, file.values[i]);
        for (const auto& r : query.ranges)
            all = all && holds(r, file.values[i]);
        if (all)
            found.push_back(file.games[i]);
    }
    return found;
}

}  // namespace model
