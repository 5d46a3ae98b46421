/*
 * Reads a tag line into name and value views by trying three readers in turn: a quick path for one
 * plain [Name "value"], then readTagPairs, then parseLoose for one tag whose value holds bare
 * quotes. The views point into the line. The value functions turn a raw value into text by undoing
 * \" and \\, decoding to UTF-8, or escaping stray quotes.
 */
#include "lib/pgn_text/TagLine.h"

namespace pgn_text {

namespace {

// [Name "a "quoted" word"]: the value runs to the last quote before the bracket.
bool parseLoose(std::string_view s, std::vector<TagView>& tags)
{
    std::size_t pos = 0;
    std::string_view name;
    if (!readTagStart(s, pos, name) || s.back() != ']')
        return false;
    std::size_t begin = pos, end = s.size() - 1;  // the value and its closing quote, blanks around cut
    while (begin < end && isTagBlank(s[begin]))
        ++begin;
    while (end > begin && isTagBlank(s[end - 1]))
        --end;
    // Example: [Annotator "a "b" c"] yields a "b" c, cut at its closing quote.
    if (end == begin || s[end - 1] != '"')
        return false;
    tags.push_back({name, s.substr(begin, end - 1 - begin)});
    return true;
}

}  // namespace

bool parseTagLine(std::string_view line, std::vector<TagView>& tags)
{
    tags.clear();
    while (!line.empty() && isTagBlank(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && isTagBlank(line.back()))
        line.remove_suffix(1);
    if (line.empty() || line.front() != '[')
        return false;

    // The usual line, [Name "plain value"], without the general loop.
    std::size_t pos = 0;
    std::string_view name;
    if (!readTagStart(line, pos, name))
        return false;
    const char* value = line.data() + pos;
    const char* end = line.data() + line.size();
    const char* q = value;
    while (q < end && *q != '"' && *q != '\\')
        ++q;
    // The quick path is taken only when the first quote or backslash is a quote followed by just
    // ']' at the line's end. Trailing blanks were cut above.
    if (q < end && *q == '"' && end - q == 2 && q[1] == ']') {
        tags.push_back({name, std::string_view(value, static_cast<std::size_t>(q - value))});
        return true;
    }

    if (readTagPairs(line, tags))
        return true;
    // Pairs readTagPairs added before failing are dropped.
    tags.clear();
    return parseLoose(line, tags);
}

void unescapeValue(std::string_view raw, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size() && (raw[i + 1] == '"' || raw[i + 1] == '\\'))
            ++i;
        out += raw[i];
    }
}

void decodeValue(std::string_view raw, Encoding encoding, std::string& out)
{
    std::string unescaped;
    // A value without a backslash is decoded as it stands, without a copy.
    if (raw.find('\\') != std::string_view::npos) {
        unescapeValue(raw, unescaped);
        raw = unescaped;
    }
    out.clear();
    appendAsUtf8(raw, encoding, out);
}

void escapeStrayQuotes(std::string_view raw, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // Escape pairs are copied as they stand. A bare quote, or a lone backslash at the end,
        // gets a backslash. Example: a "b" \"c becomes a \"b\" \"c.
        if (raw[i] == '\\' && i + 1 < raw.size()) {
            out += raw[i];
            out += raw[++i];
        } else {
            if (raw[i] == '"' || raw[i] == '\\')
                out += '\\';
            out += raw[i];
        }
    }
}

}  // namespace pgn_text
