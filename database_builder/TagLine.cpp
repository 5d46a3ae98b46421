/*
 * Parses one header line strictly as tag pairs first. If that fails, it reads the line as one
 * loose pair whose value is rebuilt with its stray quotes escaped.
 */
#include "TagLine.h"

#include "TagStart.h"

#include <string>

namespace book {

namespace {

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isTagBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isTagBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// [Name "a "quoted" word"]: the value runs to the last quote before the bracket.
bool parseLoose(std::string_view s, std::vector<TagView>& tags, std::string& value)
{
    std::size_t pos = 0;
    std::string_view name;
    // s is not empty here, since parseTagLine passes only lines starting with '['.
    if (!readTagStart(s, pos, name) || s.back() != ']')
        return false;
    std::string_view rest = trimmed(s.substr(pos, s.size() - 1 - pos));
    if (rest.empty() || rest.back() != '"')
        return false;
    rest.remove_suffix(1);
    value.clear();
    for (std::size_t i = 0; i < rest.size(); ++i) {
        // An existing escape is copied as its two bytes. A lone quote, or a backslash that ends
        // the value, gets a backslash, so `a "q" w` becomes `a \"q\" w`.
        if (rest[i] == '\\' && i + 1 < rest.size()) {
            value += rest[i];
            value += rest[++i];
        } else {
            if (rest[i] == '"' || rest[i] == '\\')
                value += '\\';
            value += rest[i];
        }
    }
    tags.push_back({name, value});
    return true;
}

}  // namespace

bool parseTagLine(std::string_view line, std::vector<TagView>& tags, std::string& scratch)
{
    const std::string_view s = trimmed(line);
    if (s.empty() || s.front() != '[')
        return false;
    const std::size_t before = tags.size();
    if (readTagPairs(s, tags))
        return true;
    // Drops anything the strict read appended before the loose try.
    tags.resize(before);
    return parseLoose(s, tags, scratch);
}

}  // namespace book
