/*
 * Reads PGN tag pairs from one line. readTagStart consumes the `[`, the name, the blanks and the
 * opening quote. readTagPairs calls it for each pair, scans the value up to its closing quote,
 * then requires a `]` and skips the blanks after it. Each pair is appended as views into `s` once
 * its closing quote is found, so when a later pair fails the earlier ones stay in `tags`.
 */
#include "lib/pgn_text/TagPair.h"

#include <cstring>

namespace pgn_text {

bool readTagStart(std::string_view s, std::size_t& pos, std::string_view& name)
{
    if (pos >= s.size() || s[pos] != '[')
        return false;
    ++pos;
    while (pos < s.size() && isTagBlank(s[pos]))
        ++pos;
    const std::size_t nameStart = pos;
    while (pos < s.size() && isTagNameChar(s[pos]))
        ++pos;
    // The name must be followed by a blank. An empty name, a line that ends after the name, or a
    // name followed straight by its quote returns false.
    if (pos == nameStart || pos >= s.size() || !isTagBlank(s[pos]))
        return false;
    name = s.substr(nameStart, pos - nameStart);
    while (pos < s.size() && isTagBlank(s[pos]))
        ++pos;
    if (pos >= s.size() || s[pos] != '"')
        return false;
    ++pos;
    return true;
}

bool readTagPairs(std::string_view s, std::vector<TagView>& tags)
{
    std::size_t pos = 0;
    while (pos < s.size()) {
        std::string_view name;
        if (!readTagStart(s, pos, name))
            return false;
        const std::size_t valueStart = pos;
        for (;;) {  // to the first quote not escaped by a backslash
            const void* q = std::memchr(s.data() + pos, '"', s.size() - pos);
            if (!q)
                return false;
            const std::size_t quote = static_cast<std::size_t>(static_cast<const char*>(q) - s.data());
            std::size_t backslashes = 0;
            // Counts the backslashes just before the quote, never walking back past the value's
            // start. Value text a, backslash, backslash, quote gives a count of 2, which is even,
            // so that quote closes the value. With three backslashes the quote is escaped and the
            // search resumes one byte past it.
            while (quote - backslashes > valueStart && s[quote - 1 - backslashes] == '\\')
                ++backslashes;
            pos = quote;
            if (backslashes % 2 == 0)
                break;
            ++pos;
        }
        tags.push_back({name, s.substr(valueStart, pos - valueStart)});
        ++pos;
        while (pos < s.size() && isTagBlank(s[pos]))
            ++pos;
        if (pos >= s.size() || s[pos] != ']')
            return false;
        ++pos;
        while (pos < s.size() && isTagBlank(s[pos]))
            ++pos;
    }
    return true;
}

}  // namespace pgn_text
