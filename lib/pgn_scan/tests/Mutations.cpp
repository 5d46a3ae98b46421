/*
 * Builds the inputs for the fuzz tests: gameTexts cuts a file into game texts with the plain
 * model, mutatedFile rebuilds a random choice of them with changed headers and noise among the
 * move lines, then may prefix a BOM or junk, recode to single bytes, turn line ends into CR LF and
 * cut the file short, in that order. randomQuery draws one to three conditions, mostly from the
 * values of games already read, so that many queries match something. All randomness comes from
 * the caller's mt19937, so a fixed seed gives the same files and queries on every run.
 */
#include "lib/pgn_scan/tests/Mutations.h"

#include "lib/pgn_scan/tests/PlainModel.h"
#include "lib/pgn_text/Encoding.h"

#include <algorithm>

namespace mutate {

namespace {

// Uniform in 0..n-1; n must be at least 1, as uniform_int_distribution needs low <= high, so oneOf
// needs a non-empty vector.
int pick(std::mt19937& random, int n)
{
    return std::uniform_int_distribution<int>(0, n - 1)(random);
}
// True for draws 0..percent-1 of 0..99, e.g. 30 gives true on 30 of the 100 values.
bool chance(std::mt19937& random, int percent)
{
    return pick(random, 100) < percent;
}

template <typename T>
const T& oneOf(std::mt19937& random, const std::vector<T>& items)
{
    return items[static_cast<std::size_t>(pick(random, static_cast<int>(items.size())))];
}

// Splits on '\n' and drops one '\r' before it, so LF and CR LF texts give the same lines; a final
// line end adds no empty line ("a\nb\n" gives "a", "b"), while "a\n\nb" keeps the empty middle
// line.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out.push_back(line);
        start = end + 1;
    }
    return out;
}

// Some names repeat (WhiteElo, BlackElo, Event, White), so an inserted tag can duplicate one
// already in the header; the Annotator value is UTF-8, which toLatin1 may later recode.
const std::vector<std::string> kExtraTags = {"[WhiteElo \"2705\"]",
                                             "[BlackElo \"2650\"]",
                                             "[WhiteElo \"-\"]",
                                             "[Opening \"Sicilian, Najdorf\"]",
                                             "[TimeControl \"40/7200:3600\"]",
                                             "[Annotator \"L\xC3\xA9k\xC3\xB3, P\xC3\xA9ter\"]",
                                             "[Event \"Second Event\"]",
                                             "[PlyCount \"77\"]",
                                             "[EventDate \"1999.??.??\"]",
                                             "[White \"Repeated\"]",
                                             "[WhiteElo \"2400\"]",
                                             "[BlackElo \"2810\"]"};

// Put before a move line: comments left open or spread over lines, tag-like lines inside and after
// comments, ';' and '%' rests of line, variations and NAGs.
const std::vector<std::string> kMoveNoise = {"{ a comment }",
                                             "{ [%clk 0:01:00] }",
                                             "{ an open comment",
                                             "}",
                                             "; rest of line { not a comment",
                                             "%escape line { ignored",
                                             "{\n[Site \"inside a comment\"]\n}",
                                             "{\n[Event \"breaks out\"]\n",
                                             "{ nested { braces } }",
                                             "[%evp 10,20]",
                                             "(1. e4 e5 (1... c5))",
                                             "$1 $14",
                                             "[ Event \"spaced\" ]",
                                             "{ multi\nline\ncomment }",
                                             "   [Round \"indented after moves\"]",
                                             "[Bad tag line"};

// The insert position is drawn from size+1 places so a tag can also go last; the erase checks for
// an empty header first, since pick(random, 0) is not allowed.
std::string changeHeader(const std::vector<std::string>& header, std::mt19937& random)
{
    std::vector<std::string> tags = header;
    if (chance(random, 30))
        std::shuffle(tags.begin(), tags.end(), random);
    if (chance(random, 30))
        tags.insert(tags.begin() + pick(random, static_cast<int>(tags.size()) + 1), oneOf(random, kExtraTags));
    if (chance(random, 10) && !tags.empty())
        tags.erase(tags.begin() + pick(random, static_cast<int>(tags.size())));
    if (chance(random, 10))
        tags.push_back("[Event \"The \\\"Big\\\" Open \\\\ B\"]");
    if (chance(random, 10))
        tags.push_back("[Site \"The \"Big\" Open\"]");
    if (chance(random, 5))
        tags.push_back("[Round \"\"]");
    std::string out;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (chance(random, 5))
            out += chance(random, 50) ? "  " : "\t";
        out += tags[i];
        if (chance(random, 8))
            out += chance(random, 50) ? " " : "";  // several tags on one line
        else
            out += '\n';
        if (chance(random, 4))
            out += chance(random, 50) ? "\n" : "% escape line\n";
    }
    // The header always ends with a line end, even when its last tag was joined or it has no tags;
    // an empty header becomes a single blank line.
    if (out.empty() || out.back() != '\n')
        out += '\n';
    return out;
}

std::string changeMoves(const std::vector<std::string>& moves, std::mt19937& random)
{
    std::string out;
    for (const std::string& line : moves) {
        // The noise goes on its own line or before the move line on the same line.
        if (chance(random, 6))
            out += oneOf(random, kMoveNoise) + (chance(random, 50) ? "\n" : " ");
        out += line + '\n';
    }
    return out;
}

// The header is only the leading lines starting with '['; the first other line, a blank one
// included, ends it, and later '[' lines stay among the moves.
std::string changeGame(const std::string& game, std::mt19937& random)
{
    std::vector<std::string> header, moves;
    bool inHeader = true;
    for (const std::string& line : lines(game)) {
        if (inHeader && !line.empty() && line[0] == '[')
            header.push_back(line);
        else {
            inHeader = false;
            moves.push_back(line);
        }
    }
    return changeHeader(header, random) + changeMoves(moves, random);
}

std::string toLatin1(const std::string& utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        std::uint32_t cp = 0;
        // A length of 0 means no valid UTF-8 sequence starts here; that one byte is then taken as
        // its own code point.
        std::size_t n = pgn_text::decodeUtf8(std::string_view(utf8).substr(i), cp);
        if (n == 0) {
            n = 1;
            cp = static_cast<unsigned char>(utf8[i]);
        }
        const unsigned char byte = cp < 0x80 ? static_cast<unsigned char>(cp) : pgn_text::unicodeToCp1252(cp);
        // A code point that unicodeToCp1252 gives 0 for, or a NUL, becomes '?'.
        out += static_cast<char>(byte ? byte : '?');
        i += n;
    }
    return out;
}

}  // namespace

std::vector<std::string> gameTexts(const std::string& bytes)
{
    std::vector<std::string> games;
    // Each text is the exact byte range the model reports, so its offsets and lengths match the
    // scan's.
    for (const pgn_scan::GameRecord& r : model::readFile(bytes).games)
        games.push_back(bytes.substr(r.offset, r.length));
    return games;
}

std::string mutatedFile(const std::vector<std::string>& games, std::mt19937& random)
{
    std::string file;
    if (chance(random, 10))
        file += "\xEF\xBB\xBF";
    if (chance(random, 15))
        file += chance(random, 50) ? "junk before the first game\n\n" : "{ junk with an open comment\n";
    const int count = 1 + pick(random, 12);
    for (int i = 0; i < count; ++i)
        file += changeGame(oneOf(random, games), random) + (chance(random, 80) ? "\n" : "");
    // Recoding comes before the CR LF step, so the '\r' bytes added there are never passed through
    // toLatin1.
    if (chance(random, 20))
        file = toLatin1(file);
    if (chance(random, 30)) {  // CR LF line ends
        std::string crlf;
        for (const char c : file) {
            if (c == '\n')
                crlf += '\r';
            crlf += c;
        }
        file = crlf;
    }
    // The new size is 0..size-1, so at least one byte is cut, possibly inside a CR LF pair or a
    // UTF-8 sequence, and the file may end up empty.
    if (chance(random, 20) && !file.empty())
        file.resize(static_cast<std::size_t>(pick(random, static_cast<int>(file.size()))));
    return file;
}

pgn_scan::Query randomQuery(const std::vector<pgn_scan::GameRecord>& games, std::mt19937& random)
{
    static const std::vector<std::string> kTags = {"White",       "Black",     "Event",    "Site",     "Date",
                                                   "Round",       "Result",    "ECO",      "WhiteElo", "Opening",
                                                   "TimeControl", "Annotator", "NoSuchTag"};
    pgn_scan::Query query;
    const int conditions = 1 + pick(random, 3);
    for (int i = 0; i < conditions; ++i) {
        const int kind = pick(random, 10);
        // Draws 0..6 give a text condition (70%), 7..9 a range (30%); of the text ones, draws 0..1
        // match players and the rest a tag.
        if (kind < 7) {
            std::string text;
            if (!games.empty() && chance(random, 85)) {
                const pgn_scan::GameRecord& g = oneOf(random, games);
                const std::vector<std::string> values = {g.white, g.black, g.event, g.site, g.date, g.result, g.eco};
                text = oneOf(random, values);
                // from may equal the text's size, which gives an empty substring rather than an
                // exception.
                const std::size_t from = static_cast<std::size_t>(pick(random, static_cast<int>(text.size()) + 1));
                // A prefix of 1 to 8 bytes in 70% of cases, else a piece from `from`: for
                // "Staunton" with from 3 and length 8, "unton".
                text = text.substr(chance(random, 70) ? 0 : from, 1 + static_cast<std::size_t>(pick(random, 8)));
                if (chance(random, 30))
                    for (char& c : text)
                        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            } else {
                text = chance(random, 50) ? "l\xC3\xA9k\xC3\xB3" : "Zqxj";
            }
            // One of the first three Match values, cast from 0..2.
            const auto match = static_cast<pgn_scan::Match>(pick(random, 3));
            const bool ignoreCase = chance(random, 40);
            if (kind < 2)
                query.texts.push_back(pgn_scan::playerCondition(text, match, ignoreCase));
            else
                query.texts.push_back(pgn_scan::tagCondition(oneOf(random, kTags), text, match, ignoreCase));
        } else {
            pgn_scan::RangeCondition range;
            range.of = static_cast<pgn_scan::RangeOf>(pick(random, 6));
            const bool year = range.of == pgn_scan::RangeOf::Year;
            // Years 1840..2029; other kinds 2000..2899. Each bound is present with 80% chance, so
            // a range may have neither bound.
            const int low = year ? 1840 + pick(random, 190) : 2000 + pick(random, 900);
            if (chance(random, 80))
                range.range.low = low;
            if (chance(random, 80))
                range.range.high = low + pick(random, year ? 40 : 400);
            query.ranges.push_back(range);
        }
    }
    return query;
}

}  // namespace mutate
